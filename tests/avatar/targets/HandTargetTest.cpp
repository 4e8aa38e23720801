// The hand target: frame order, copies, grab state, sensors, arm records,
// palm, axes, colliders and hand physics, on the test avatar.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "HandsFixture.h"
#include "avatar/solvers/HandMovements.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace vqtest {
namespace {

using namespace Kardel::Humanoid;
using engine::GameObject;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Mode = IAdvancedHandPhysics::PhysicsMode;

constexpr float kFrame = 1.0f / 60;

// Compares by distance, not per component, and the limit itself is excluded. Checks on derived
// directions pass a wider eps.
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) { return Vector3::Distance(a, b) < eps; }
// A quaternion and its negation are the same rotation, hence the absolute value. A dot product of
// 0.99999 corresponds to about half a degree, so smaller differences pass as equal.
bool Same(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) > 0.99999f; }

// Returns the first match, inactive objects included, or null. Several tests dereference the
// result straight away and so rely on the collider having been made.
Transform* FindChild(Transform* parent, const std::string& name) {
    for (Transform* t : parent->gameObject()->GetComponentsInChildren<Transform>(true))
        if (t->gameObject()->name == name) return t;
    return nullptr;
}

class HandTargetTest : public HandsTest {};

// ---- frame ----

TEST_F(HandTargetTest, FrameRunsLeftThenRightSensorsBeforeTheLetGoCheck) {
    HumanoidControl* h = Avatar();
    // Minus one is no value the test expects, so a script that never ran for the left hand would
    // fail the check below.
    float seen = -1.0f;
    // The sensor script is called for both hands, so the left one has to be picked out or the
    // right hand would overwrite the value.
    sensors[0]->script = [&](HandTarget* hand) {
        if (hand->isLeft) seen = hand->hand.target->confidence.position;
    };
    // One frame takes 0.01 off the confidence. The sensor must read 0.49; reading 0.5 would mean
    // the loss is applied after the sensors.
    Left(h)->hand.target->confidence.position = 0.5f;
    // Drops what was logged while the avatar was set up, because the comparison is for the
    // complete log of one frame.
    log.clear();
    engine::Application::RunFrame(kFrame);
    std::vector<std::string> expected = {"armPredictor L", "armAnimator L", "engine L", "oculus L", "CheckLetGo L",
                                         "armPredictor R", "armAnimator R", "engine R", "oculus R", "CheckLetGo R"};
    EXPECT_EQ(log, expected);
    EXPECT_NEAR(seen, 0.49f, 1e-6f) << "degraded before the sensors run";
}

TEST_F(HandTargetTest, EventsCarryTheTouchedAndGrabbedObjects) {
    HumanoidControl* h = Avatar();
    GameObject* cup = GameObject::Create("Cup");
    Left(h)->Grab(cup);
    Left(h)->touchedObject = cup;
    engine::Application::RunFrame(kFrame);
    // The hand does hold the cup here, yet the event's value stays null: without a bound event the
    // object is not passed on.
    EXPECT_EQ(Left(h)->grabEvent.value(), nullptr) << "no events bound";
    EXPECT_EQ(Left(h)->touchEvent.label, "Touch Event");
    EXPECT_EQ(Left(h)->touchEvent.tooltip, "Call funtions based on touched objectsParameter: the touched object");
    // The labels are indexed by event type number, so reordering the types or the labels would
    // break this pairing.
    EXPECT_EQ(Left(h)->grabEvent.eventTypeLabels[3], "While Holding Object");
    EXPECT_EQ(Left(h)->grabEvent.id, 3);
}

TEST_F(HandTargetTest, BodyPoseOffLeavesArmAndFingerBones) {
    HumanoidControl* h = Avatar();
    // One frame with the body pose on settles the bones first, so the rotations recorded below are
    // those of a posed arm.
    engine::Application::RunFrame(kFrame);
    h->calculateBodyPose = false;
    std::vector<std::pair<Transform*, Quaternion>> before;
    for (auto b : {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftIndexProximal,
                   HumanBodyBones::RightUpperArm})
        before.emplace_back(Bone(h, b), Bone(h, b)->rotation());
    // Moving the target and curling a finger gives the solver something to do. If the switch were
    // ignored, the left arm and index bones would turn.
    Left(h)->transform()->SetPosition(Left(h)->transform()->position() + Vector3(0.1f, 0.2f, 0.3f));
    Left(h)->SetFingerCurl(Kardel::Humanoid::Tracking::Finger::Index, 1.0f);
    engine::Application::RunFrame(kFrame);
    for (auto& [t, q] : before) EXPECT_TRUE(Same(t->rotation(), q)) << t->gameObject()->name;
}

TEST_F(HandTargetTest, CopyToRigSkipsAnAnimatedRigAndTheRigBoneItself) {
    HumanoidControl* h = Avatar();
    HandTarget* left = Left(h);
    Vector3 at = left->transform()->position();
    // Here the target's transform is the component's own transform, so copying must not move
    // anything.
    left->CopyTargetToRig();
    EXPECT_TRUE(Near(left->transform()->position(), at)) << "the component is on the rig bone";
    // A target component away from its rig bone copies onto it, unless an animation drives the rig.
    Transform* rigBone = GameObject::Create("Elsewhere")->transform();
    // The new bone stands at the origin, away from the hand, which makes it visible whether a copy
    // took place.
    left->hand.target->transform = rigBone;
    // The controller alone blocks the copy while animatorEnabled is still on. Switching that flag
    // off below lets the same call through with the controller still assigned.
    h->targetsRig->SetRuntimeAnimatorController(std::make_shared<engine::AnimatorController>());
    left->CopyTargetToRig();
    EXPECT_TRUE(Near(rigBone->position(), Vector3::zero));
    h->animatorEnabled = false;
    left->CopyTargetToRig();
    EXPECT_TRUE(Near(rigBone->position(), at));
}

// An object counts as static when it is held and either has no rigidbody or has a kinematic one.
// The kinematic field matters only in rows with a body.
struct StaticCase {
    const char* name;
    bool held, body, kinematic, expected;
};
class GrabbedStatic : public HandsTest, public ::testing::WithParamInterface<StaticCase> {};

TEST_P(GrabbedStatic, CountsUnmovableHeldObjects) {
    HumanoidControl* h = Avatar();
    GameObject* obj = GameObject::Create("Held");
    if (GetParam().body) obj->AddComponent<engine::Rigidbody>()->SetIsKinematic(GetParam().kinematic);
    if (GetParam().held) Left(h)->Grab(obj);
    EXPECT_EQ(Left(h)->GrabbedStaticObject(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, GrabbedStatic,
                         ::testing::Values(StaticCase{"nothing", false, false, false, false},
                                           StaticCase{"noBody", true, false, false, true},
                                           StaticCase{"kinematic", true, true, true, true},
                                           StaticCase{"dynamic", true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandTargetTest, TargetBonesByArmBoneNumber) {
    HandTarget* l = Left(Avatar());
    EXPECT_EQ(l->GetTargetBone(HandTarget::ArmBones::Hand), &l->hand);
    EXPECT_EQ(l->GetTargetBone(HandTarget::ArmBones::Forearm), &l->forearm);
    EXPECT_EQ(l->GetTargetBone(HandTarget::ArmBones::UpperArm), &l->upperArm);
    EXPECT_EQ(l->GetTargetBone(HandTarget::ArmBones::Shoulder), &l->shoulder);
    // Numbers just past either end, 4 and -1, give null rather than a neighbouring bone.
    EXPECT_EQ(l->GetTargetBone(static_cast<HandTarget::ArmBones>(4)), nullptr);
    EXPECT_EQ(l->GetTargetBone(static_cast<HandTarget::ArmBones>(-1)), nullptr);
}

TEST_F(HandTargetTest, VibrateReachesTheFourSensorsForATenthOfASecond) {
    HumanoidControl* h = Avatar();
    log.clear();
    Right(h)->Vibrate(0.5f);
    // The single argument is the strength. The duration of 0.1 is supplied by the hand, and the
    // sensors are called in the same order as in a frame.
    std::vector<std::string> expected = {"Vibrate armPredictor 0.1 0.5", "Vibrate armAnimator 0.1 0.5",
                                         "Vibrate engine 0.1 0.5", "Vibrate oculus 0.1 0.5"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(Right(h)->animator(), Right(h)->armAnimator.get());
}

TEST_F(HandTargetTest, ARigWithoutAHandBoneLeavesThatSideEmpty) {
    GameObject* root = GameObject::Create("Bare");
    auto* h = root->AddComponent<HumanoidControl>();
    // An empty slot makes the final check meaningful: it must still be empty after the failed
    // search.
    h->leftHandTarget = nullptr;
    GameObject* rig = GameObject::Create("Empty Rig");
    // The rig has an Animator but no skeleton, so the lookup of the hand bone is what fails, not
    // the lookup of the rig.
    h->targetsRig = rig->AddComponent<engine::Animator>();
    engine::LogCapture logs;
    HandTarget::DetermineTarget(h, true);
    EXPECT_TRUE(logs.Contains(engine::LogType::Error, "Could not find hand bone in targets rig"));
    EXPECT_EQ(h->leftHandTarget.get(), nullptr);
}

TEST_F(HandTargetTest, SecondHandTurnsAboutItselfAndFollowsTheOtherArmsStretch) {
    HumanoidControl* h = Avatar();
    engine::Application::RunFrame(kFrame);
    HandTarget* l = Left(h);
    HandTarget* r = Right(h);
    for (HandTarget* x : {l, r}) x->hand.target->confidence = {1, 1, 1};
    // Handles are offsets in each hand target's local space. The right hand's second handle sits
    // 0.2 above its first, so the line between them starts well away from the direction to the
    // left hand and a real turn is needed.
    l->targetToHandle = {0.1f, 0, 0};
    r->targetToHandle = {-0.1f, 0, 0};
    r->targetToSecondaryHandle = {-0.1f, 0.2f, 0};
    r->twoHandedGrab = true;
    Transform* a = r->hand.target->transform.get();
    // Both handle points are taken before the update, since the right target is about to move.
    Vector3 p1 = a->TransformPoint(r->targetToHandle);
    Vector3 p3 = l->hand.target->transform->TransformPoint(l->targetToHandle);
    // The stretch is the gap between where the forearm ends at its own bone length, measured from
    // the elbow along the outward direction, and where the hand bone is. It is zero when the hand
    // sits exactly at the end of the forearm.
    Vector3 stretch = l->forearm.bone->transform->position() +
                      l->forearm.target->transform->rotation() * l->outward * l->forearm.bone->length -
                      l->hand.bone->transform->position();
    Vector3 before = a->position();
    r->UpdateMovements(h);
    // The right target's position changes by the left arm's stretch alone. The turn happens about
    // the target itself and so adds no displacement.
    EXPECT_TRUE(Near(a->position(), before + stretch));
    // The secondary handle now lies on the line from the first handle to the other hand's.
    Vector3 q1 = a->TransformPoint(r->targetToHandle);
    Vector3 q2 = a->TransformPoint(r->targetToSecondaryHandle);
    // The shift moves both of the right hand's handles equally, so it does not affect their
    // direction. That is why it can be compared with the line measured before the update.
    EXPECT_LT(Vector3::Angle(q2 - q1, p3 - p1), 0.05f);
}

TEST_F(HandTargetTest, AnOpenedHandLetsGoAtItsNextCheckAndSwitchesItsCollidersOffBriefly) {
    HumanoidControl* h = Avatar();
    HandTarget* r = Right(h);
    GameObject* cup = GameObject::Create("Cup");
    r->Grab(cup);
    EXPECT_EQ(r->grabType, HandTarget::GrabType::Palm);
    // A frame with the hand still closed shows that the regular check does not drop the object by
    // itself.
    engine::Application::RunFrame(kFrame);
    EXPECT_EQ(r->grabbedObject.get(), cup) << "held while the hand stays closed";
    // From here the interaction reports an open hand. Nothing is released until the next frame
    // runs its check.
    interaction->openHand = true;
    log.clear();
    engine::Application::RunFrame(kFrame);
    EXPECT_FALSE(r->grabbedObject);
    // Only the presence of the entry is tested, because the same frame also logs the sensors and
    // the checks of both hands.
    EXPECT_NE(std::find(log.begin(), log.end(), "LetGo R"), log.end());
    auto* box = r->hand.bone->transform->gameObject()->GetComponent<engine::BoxCollider>();
    EXPECT_FALSE(box->enabled());
    // Fifteen frames are a quarter of a second, longer than the colliders stay off after a
    // release.
    engine::Application::RunFrames(15, kFrame);
    EXPECT_TRUE(box->enabled());
}

TEST_F(HandTargetTest, ThePoseMixerShowsNothingUntilPosesArrive) {
    IHandTarget* l = Left(Avatar());
    // Index 0 is already out of range in an empty mixer, and the call reports that with false.
    EXPECT_FALSE(l->poseMixer()->SetPoseValue(0, 1.0f));
    EXPECT_EQ(static_cast<HandTarget*>(l)->poseMixer_.detectedPose, nullptr);
}

TEST_F(HandTargetTest, SceneHelpersMakeAndFindHandTargets) {
    HumanoidControl* h = Avatar();
    EXPECT_TRUE(HandTarget::IsInitialized(h));
    HandTarget* old = Left(h);
    // A transform that already carries a hand target yields that same component, not a second one.
    EXPECT_EQ(HandTarget::SetTarget(h, old->transform(), true), old);
    // The new target gets its own object directly under the humanoid and takes over the left slot,
    // yet it still refers to the model's hand bone. The old component stays on the rig, which is
    // how the null transform below can lead back to it.
    HandTarget* made = HandTarget::CreateTarget(old);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "Left Hand Target");
    EXPECT_EQ(made->transform()->parent(), h->transform());
    EXPECT_EQ(Left(h), made);
    EXPECT_TRUE(made->isLeft);
    EXPECT_EQ(made->hand.bone->transform.get(), Bone(h, HumanBodyBones::LeftHand));
    EXPECT_EQ(HandTarget::SetTarget(h, nullptr, true), old) << "back on the rig's hand bone";
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    b->SetPosition({0, 0, 1});
    // The helper crosses an axis with the direction from a to b. For a direction of (0, 0, 1) the
    // axis is up and the result is (1, 0, 0).
    EXPECT_TRUE(Near(HandTarget::Orthagonal(a, b), Vector3::Cross(Vector3::up, {0, 0, 1})));
    b->SetPosition({0, 2, 0});
    // A direction along up would make the cross product with up zero, so forward takes its place.
    // The result is (-2, 0, 0): it keeps the length of the direction and is not normalised.
    EXPECT_TRUE(Near(HandTarget::Orthagonal(a, b), Vector3::Cross(Vector3::forward, {0, 2, 0})));
    engine::LogCapture logs;
    // The target takes over the position of the collider's object, two units up, and the call
    // leaves a log entry.
    old->UpdateUsingTrackedRigidbody(b->gameObject()->AddComponent<engine::BoxCollider>());
    EXPECT_TRUE(logs.Contains("using trackedRigidbody"));
    EXPECT_TRUE(Near(old->hand.target->transform->position(), {0, 2, 0}));
}

// ---- arm records ----

TEST_F(HandTargetTest, ConstructionLimitsOnlyTheShoulderAndLinksNothing) {
    auto* fresh = GameObject::Create("Fresh")->AddComponent<HandTarget>();
    EXPECT_TRUE(fresh->shoulder.bone->jointLimitations);
    EXPECT_FALSE(fresh->upperArm.bone->jointLimitations);
    EXPECT_FALSE(fresh->forearm.bone->jointLimitations);
    EXPECT_FALSE(fresh->hand.bone->jointLimitations);
    // The links between the arm records are missing after construction. Code that walks nextBone
    // has to wait for InitSubTargets.
    for (auto* b : fresh->subTargets) EXPECT_EQ(b->nextBone, nullptr);
    fresh->InitSubTargets();
    EXPECT_EQ(fresh->shoulder.nextBone, &fresh->upperArm);
    EXPECT_EQ(fresh->forearm.nextBone, &fresh->hand);
    // The hand ends the chain, so a walk along nextBone stops at null here.
    EXPECT_EQ(fresh->hand.nextBone, nullptr);
}

TEST_F(HandTargetTest, InitRestoresTheLimitsWhateverTheSceneStored) {
    HandTarget* r = Right(Avatar());
    for (auto* b : r->subTargets) {
        // These values differ from every limit checked below, so anything InitSubTargets failed to
        // overwrite would show.
        b->bone->maxAngle = 5;
        b->bone->minAngles = {1, 2, 3};
    }
    r->InitSubTargets();
    EXPECT_EQ(r->shoulder.bone->maxAngle, 30);
    EXPECT_EQ(r->upperArm.bone->maxAngle, 120);
    EXPECT_EQ(r->forearm.bone->maxAngle, 130);
    EXPECT_EQ(r->hand.bone->maxAngle, 100);
    EXPECT_TRUE(Near(r->upperArm.bone->minAngles, {-180, -130, -45}));
    EXPECT_TRUE(Near(r->hand.bone->maxAngles, {45, 50, 70}));
    // The bone ids follow the side of the hand, so the right hand's records must carry the
    // right-hand ids.
    EXPECT_EQ(r->shoulder.boneId, Kardel::Humanoid::Tracking::Bone::RightShoulder);
    EXPECT_EQ(r->hand.boneId, Kardel::Humanoid::Tracking::Bone::RightHand);
}

TEST_F(HandTargetTest, WithoutAChestTheShoulderHangsFromTheHips) {
    engine::TestAvatarOptions noChest;
    noChest.chest = false;
    HumanoidControl* h = Avatar(noChest);
    HandTarget* l = Left(h);
    EXPECT_EQ(l->shoulder.parent, &h->hipsTarget->hips);
    Quaternion r = l->shoulder.DetermineRotation();
    // The torso frame takes its heading from the hips and its up from the avatar. The base
    // rotation is the shoulder's rotation with this frame taken out, so it stays valid when the
    // whole body turns.
    Quaternion torso = Quaternion::LookRotation(h->hipsTarget->hips.bone->targetRotation() * Vector3::forward, h->up());
    EXPECT_TRUE(Same(l->shoulder.bone->baseRotation, Quaternion::Inverse(torso) * r));
    // The counterpart with a chest: the same link then goes to the chest and not to the hips.
    HumanoidControl* chested = Avatar({}, {3, 0, 0});
    EXPECT_EQ(Left(chested)->shoulder.parent, &chested->hipsTarget->chest);
}

TEST_F(HandTargetTest, ArmFramesPointOutwardAlongTheBones) {
    HumanoidControl* h = Avatar();
    for (HandTarget* x : {Left(h), Right(h)}) {
        // Elbow to wrist. The outward vector differs per side, so one formula has to hold for both
        // arms.
        Vector3 along = (x->hand.bone->transform->position() - x->forearm.bone->transform->position()).normalized();
        EXPECT_TRUE(Near(x->forearm.DetermineRotation() * x->outward, along));
        // A straight arm takes the avatar's up.
        EXPECT_TRUE(Near(x->forearm.DetermineRotation() * Vector3::up, h->up()));
    }
}

TEST_F(HandTargetTest, BentForearmsTakeOppositeCrossProducts) {
    HumanoidControl* h = Avatar();
    for (HandTarget* x : {Left(h), Right(h)}) {
        Transform* f = x->forearm.bone->transform.get();
        Transform* hand = x->hand.bone->transform.get();
        // The hand bent forward and down at the elbow.
        hand->SetPosition(f->position() + Vector3(0, -0.1f, 0.2f));
        // Take a left upper arm along (-1, 0, 0) and a hand offset of (0, -0.1, 0.2). The forearm
        // direction is about (0, -0.45, 0.89) and the cross product about (0, 0.89, 0.45). A right
        // arm along (1, 0, 0) gives the opposite vector, so its sign is flipped and both forearms
        // end up with the same up.
        Vector3 u = (f->position() - x->upperArm.bone->transform->position()).normalized();
        Vector3 fw = (hand->position() - f->position()).normalized();
        Vector3 c = Vector3::Cross(u, fw);
        Vector3 up = x->forearm.DetermineRotation() * Vector3::up;
        EXPECT_TRUE(Near(up, (x->isLeft ? c : -c).normalized(), 1e-3f)) << x->isLeft;
    }
}

TEST_F(HandTargetTest, UpperArmTensionFromTheTurnedShoulderRest) {
    HumanoidControl* h = Avatar();
    for (HandTarget* x : {Left(h), Right(h)}) {
        // The tension-free pose of the upper arm is the shoulder's rotation turned 45 degrees
        // about z, mirrored for the right arm.
        Quaternion rest = x->shoulder.bone->targetRotation() * Quaternion::Euler(0, 0, x->isLeft ? 45.0f : -45.0f);
        Transform* u = x->upperArm.bone->transform.get();
        // The bone's own rotation differs from its target rotation by toTargetRotation.
        // Multiplying by the inverse makes the target rotation come out as exactly the rest pose.
        u->SetRotation(rest * Quaternion::Inverse(x->upperArm.bone->toTargetRotation));
        EXPECT_NEAR(x->upperArm.GetTension(), 0.0f, 1e-3f);
        // A turn of 120 degrees equals the upper arm's maxAngle, so the tension reaches 1 there.
        u->SetRotation(rest * Quaternion::AngleAxis(120, Vector3::up) *
                       Quaternion::Inverse(x->upperArm.bone->toTargetRotation));
        EXPECT_NEAR(x->upperArm.GetTension(), 1.0f, 1e-3f);
    }
}

TEST_F(HandTargetTest, HandBasePositionIsMeasuredOnceFromTheNeck) {
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    // Zero counts as not yet measured, so resetting it makes the next call measure again.
    l->hand.target->basePosition = Vector3::zero;
    l->hand.DetermineBasePosition();
    Vector3 measured = l->hand.target->basePosition;
    Transform* neck = h->headTarget->neck.target->transform.get();
    EXPECT_TRUE(Near(measured, neck->InverseTransformPoint(l->transform()->position())));
    // With the hand 0.3 higher a fresh measurement would differ, so an unchanged value proves that
    // the stored one is kept.
    l->transform()->SetPosition(l->transform()->position() + Vector3(0, 0.3f, 0));
    l->hand.DetermineBasePosition();
    EXPECT_TRUE(Near(l->hand.target->basePosition, measured));
    // The stored position is local to the neck target. Converting it back to world space lets the
    // base position follow the neck.
    EXPECT_TRUE(Near(l->hand.TargetBasePosition(), neck->TransformPoint(measured)));
}

TEST_F(HandTargetTest, AStillGrabSocketHalvesTheVelocityEachFrame) {
    HumanoidControl* h = Avatar();
    // With the body pose off the arm is not solved, so the socket stays where it is.
    h->calculateBodyPose = false;
    ASSERT_TRUE(Left(h)->grabSocket);
    // The first frames let the velocity tracking settle on the resting socket. After that only the
    // value set by hand is left to fade: 8, then 4, then 2.
    engine::Application::RunFrames(3, kFrame);
    Left(h)->hand.velocity = {8, 0, 0};
    engine::Application::RunFrame(kFrame);
    EXPECT_NEAR(Left(h)->hand.velocity.x, 4.0f, 1e-3f);
    engine::Application::RunFrame(kFrame);
    EXPECT_NEAR(Left(h)->hand.velocity.x, 2.0f, 1e-3f);
}

TEST_F(HandTargetTest, AngularVelocityTakesTheShortArc) {
    HumanoidControl* h = Avatar();
    h->calculateBodyPose = false;
    Transform* socket = Left(h)->grabSocket->transform();
    engine::Application::RunFrames(2, kFrame);
    // A 10 degree turn whose quaternion sign flipped.
    Quaternion q = Quaternion::AngleAxis(10, Vector3::up) * socket->rotation();
    // Negating all four components keeps the rotation but makes the naive difference to the last
    // frame look like 350 degrees instead of 10.
    socket->SetRotation({-q.x, -q.y, -q.z, -q.w});
    engine::Application::RunFrame(kFrame);
    Vector3 w = Left(h)->hand.angularVelocity;
    // Ten degrees are about 0.175 radians, which in a sixtieth of a second gives about 10.5
    // radians per second. The long way round would give more than 360.
    EXPECT_NEAR(w.y, 10.0f * engine::Mathf::Deg2Rad / engine::Time::deltaTime(), 0.05f);
}

// ---- palm and axes ----

struct PalmCase {
    const char* name;
    // Names of finger bones the avatar is built without. The word means omitted and has nothing to
    // do with the left side.
    std::vector<std::string> leftOut;
    HumanBodyBones toward; // LastBone: the fixed offset
};
class PalmFrame : public HandsTest, public ::testing::WithParamInterface<PalmCase> {};

TEST_P(PalmFrame, PalmPointLiesNineTenthsTowardTheFinger) {
    engine::TestAvatarOptions o;
    o.leftOutFingers = GetParam().leftOut;
    HumanoidControl* h = Avatar(o);
    HandTarget* l = Left(h);
    Vector3 hb = l->hand.bone->transform->position();
    // The fixed offset is added along world axes, unrotated, while the finger offsets follow the
    // actual bone positions.
    Vector3 offset = GetParam().toward == HumanBodyBones::LastBone
                         ? Vector3(0.1f, 0, 0)
                         : (Bone(h, GetParam().toward)->position() - hb) * 0.9f;
    // This small shift is given in the palm's own frame, so it has to be rotated before it can be
    // added to a world position.
    Vector3 shift = l->palmRotation() * Vector3(0.02f, -0.04f, 0);
    EXPECT_TRUE(Near(l->palmPosition(), hb + offset + shift, 1e-3f));
}

// The rows follow the order of preference: the index finger, then the middle finger if there is no
// index, then the fixed offset if both are missing.
INSTANTIATE_TEST_SUITE_P(Fingers, PalmFrame,
                         ::testing::Values(PalmCase{"index", {}, HumanBodyBones::LeftIndexProximal},
                                           PalmCase{"middle", {"LeftIndex"}, HumanBodyBones::LeftMiddleProximal},
                                           PalmCase{"none", {"LeftIndex", "LeftMiddle"}, HumanBodyBones::LastBone}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandTargetTest, PalmFrameIsMeasuredAgainForANewModel) {
    HandTarget* l = Left(Avatar());
    Vector3 first = l->localPalmPosition();
    EXPECT_FALSE(Near(first, Vector3::zero));
    HandTarget::ClearBones(l);
    // Reads the stored field directly, because going through localPalmPosition() could measure it
    // again and hide the reset.
    EXPECT_TRUE(Near(l->_localPalmPosition, Vector3::zero));
}

TEST_F(HandTargetTest, HandRightAxisFallsBackToWorldAxesWithoutIndexOrLittle) {
    engine::TestAvatarOptions o;
    // The left hand lacks the index and the right hand the little finger: one missing end is
    // enough for the fallback.
    o.leftOutFingers = {"LeftIndex", "RightLittle"};
    HumanoidControl* h = Avatar(o);
    // The hands are turned so that a fallback taken from the bone's own axes would not match the
    // world axes expected here.
    for (HandTarget* x : {Left(h), Right(h)}) x->hand.bone->transform->SetRotation(Quaternion::Euler(30, 60, 10));
    EXPECT_TRUE(Near(Left(h)->HandBoneRightAxis(), Vector3::forward));
    EXPECT_TRUE(Near(Right(h)->HandBoneRightAxis(), Vector3::back));
    HumanoidControl* plain = Avatar({}, {3, 0, 0});
    // The axis runs from the little finger to the index finger.
    Vector3 across = (Bone(plain, HumanBodyBones::LeftIndexProximal)->position() -
                      Bone(plain, HumanBodyBones::LeftLittleProximal)->position())
                         .normalized();
    EXPECT_TRUE(Near(Left(plain)->HandBoneRightAxis(), across));
}

// ---- colliders ----

int CountNamed(Transform* root, const std::string& name) {
    int n = 0;
    // Inactive objects count as well. The comparison adds 1 for a matching name and 0 otherwise.
    for (Transform* t : root->gameObject()->GetComponentsInChildren<Transform>(true))
        n += t->gameObject()->name == name;
    return n;
}

TEST_F(HandTargetTest, CollidersForFourFingersButNotTheThumb) {
    engine::TestAvatarOptions o;
    // The left hand loses a single ring bone, the right hand its whole middle finger. The first
    // costs only that finger's colliders, the second all colliders of the hand.
    o.leftOutFingers = {"LeftRingIntermediate", "RightMiddle"};
    HumanoidControl* h = Avatar(o);
    Transform* lh = Left(h)->hand.bone->transform.get();
    Transform* rh = Right(h)->hand.bone->transform.get();
    EXPECT_NE(lh->gameObject()->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(CountNamed(lh, "Proximal Collider"), 3) << "no ring intermediate: no ring colliders";
    EXPECT_EQ(CountNamed(lh, "Distal Collider"), 3);
    EXPECT_EQ(FindChild(Bone(h, HumanBodyBones::LeftThumbProximal), "Proximal Collider"), nullptr);
    // No middle finger: nothing at all.
    EXPECT_EQ(rh->gameObject()->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(CountNamed(rh, "Proximal Collider"), 0);
}

TEST_F(HandTargetTest, DoubleScaledHandGetsHalvedLocalSizes) {
    HumanoidControl* one = Avatar();
    engine::TestAvatarOptions big;
    big.handScale = 2.0f;
    HumanoidControl* two = Avatar(big, {3, 0, 0});
    auto* b1 = Left(one)->hand.bone->transform->gameObject()->GetComponent<engine::BoxCollider>();
    auto* b2 = Left(two)->hand.bone->transform->gameObject()->GetComponent<engine::BoxCollider>();
    // Collider sizes are local, so half the size under a scale of 2 keeps the box the same size in
    // the world.
    EXPECT_TRUE(Near(b2->size(), b1->size() * 0.5f));
    EXPECT_TRUE(Near(b2->center(), b1->center() * 0.5f));
    auto capsule = [](HumanoidControl* h) {
        return FindChild(Bone(h, HumanBodyBones::LeftIndexProximal), "Proximal Collider")
            ->gameObject()
            ->GetComponent<engine::CapsuleCollider>();
    };
    // World length doubled at scale 2, so the local height is the same as at scale 1 halved twice over.
    EXPECT_NEAR(capsule(two)->radius(), capsule(one)->radius() * 0.5f, 1e-6f);
    EXPECT_NEAR(capsule(two)->height(), capsule(one)->height(), 1e-5f);
    // Direction 2 is the z axis, the capsule's long axis.
    EXPECT_EQ(capsule(one)->direction(), 2);
    Transform* distal = FindChild(Bone(two, HumanBodyBones::LeftIndexDistal), "Distal Collider");
    // The local offset stays 0.01 at scale 2, which makes it 0.02 in the world. The radius below
    // is divided by the scale instead: 0.005 locally is 0.01 in the world.
    EXPECT_NEAR(distal->localPosition().magnitude(), 0.01f, 1e-6f) << "the offset is not scaled";
    EXPECT_NEAR(distal->gameObject()->GetComponent<engine::SphereCollider>()->radius(), 0.005f, 1e-6f);
}

TEST_F(HandTargetTest, OverlappingSwitchOffsEndWithTheLastAndSpareOtherColliders) {
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    auto* box = l->hand.bone->transform->gameObject()->GetComponent<engine::BoxCollider>();
    auto* capsule = FindChild(Bone(h, HumanBodyBones::LeftIndexProximal), "Proximal Collider")
                        ->gameObject()
                        ->GetComponent<engine::CapsuleCollider>();
    capsule->SetEnabled(false); // switched off by someone else
    // This run lasts until 0.2 s. The second one starts at 0.1 s and lasts until 0.3 s, so at 0.25
    // s only the second still holds the box off.
    HandTarget::TmpDisableCollisions(l, 0.2f);
    EXPECT_FALSE(box->enabled());
    engine::Application::RunFrames(6, kFrame); // 0.1 s
    HandTarget::TmpDisableCollisions(l, 0.2f);
    engine::Application::RunFrames(9, kFrame); // 0.25 s: the first run is over
    EXPECT_FALSE(box->enabled());
    engine::Application::RunFrames(9, kFrame); // 0.4 s: both are over
    EXPECT_TRUE(box->enabled());
    // Only colliders the switch-off itself disabled are enabled again, so the capsule must not
    // come back.
    EXPECT_FALSE(capsule->enabled());
    // A hand destroyed during the wait is skipped.
    HandTarget::TmpDisableCollisions(l, 0.2f);
    // The pending run still refers to this hand. No check follows, the test passes if the
    // remaining frames run through.
    engine::Object::DestroyImmediate(l->hand.bone->transform->gameObject());
    engine::Application::RunFrames(20, kFrame);
}

// ---- hand physics ----

TEST_F(HandTargetTest, HandIsDetachedUnderTheHumanoidAndReattached) {
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    // Starting the avatar moves the hand bone from the forearm to the humanoid's root, so its
    // parent is no longer the skeleton's. Code that walks up from the hand will not meet the
    // forearm until ReattachHand has run.
    EXPECT_EQ(l->hand.bone->transform->parent(), h->transform());
    EXPECT_EQ(l->hand.bone->transform->gameObject()->layer(), engine::LayerMask::kHumanoid);
    l->handMovements.ReattachHand();
    EXPECT_EQ(l->hand.bone->transform->parent(), l->forearm.bone->transform.get());
    EXPECT_TRUE(l->stretchlessTarget);
    EXPECT_EQ(l->stretchlessTarget->parent(), l->hand.target->transform.get());
}

TEST_F(HandTargetTest, HandBodySettings) {
    HandTarget* l = Left(Avatar());
    engine::Rigidbody* rb = l->handRigidbody.get();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->gameObject(), l->hand.bone->transform->gameObject());
    EXPECT_EQ(rb->mass(), 1.0f);
    EXPECT_EQ(rb->drag(), 0.0f);
    EXPECT_EQ(rb->angularDrag(), 10.0f);
    EXPECT_FALSE(rb->useGravity());
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousSpeculative);
    // The centre of mass lies in the palm, not at the wrist where the bone has its origin.
    EXPECT_TRUE(Near(rb->centerOfMass(), l->handPalm->position() - l->hand.bone->transform->position()));
}

TEST_F(HandTargetTest, WithoutAHumanoidLayerTheHandKeepsItsLayer) {
    HandTarget* l = Left(Avatar());
    GameObject* bone = l->hand.bone->transform->gameObject();
    // Layer 4 is simply a value that can be recognised afterwards. Both -1 and 0 count as no
    // humanoid layer and must leave it alone.
    bone->SetLayer(4);
    HandMovements::DetachHand(l, -1);
    EXPECT_EQ(bone->layer(), 4);
    HandMovements::DetachHand(l, 0);
    EXPECT_EQ(bone->layer(), 4);
}

struct ModeCase {
    const char* name;
    bool humanoidPhysics, handPhysics;
    Mode physicsMode;
    int body; // 0 none, 1 light, 2 gravity, 3 heavy
    bool advanced;
    // Compared only in rows with advanced set. Basic physics has no mode, so the value in those
    // rows has no effect.
    Mode expected;
};
class PhysicsChoice : public HandsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PhysicsChoice, StartChoosesTheHandPhysics) {
    const ModeCase& c = GetParam();
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    GameObject* bone = l->hand.bone->transform->gameObject();
    // The avatar's own start has already placed a physics component. It must be gone at once, or
    // the second Start would find it and not choose anew.
    for (auto* p : bone->GetComponents<BasicHandPhysics>()) engine::Object::DestroyImmediate(p);
    for (auto* p : bone->GetComponents<AdvancedHandPhysics>()) engine::Object::DestroyImmediate(p);
    h->physics = c.humanoidPhysics;
    l->physics = c.handPhysics;
    l->physicsMode = c.physicsMode;
    if (c.body == 0) {
        engine::Object::DestroyImmediate(l->handRigidbody.get());
    } else {
        l->handRigidbody->SetUseGravity(c.body == 2);
        // Mass 2 counts as heavy and mass 1 does not. The gravity row also has mass 1, so there
        // gravity alone decides.
        l->handRigidbody->SetMass(c.body == 3 ? 2.0f : 1.0f);
    }
    l->handMovements.Start(h, l);
    auto* advanced = bone->GetComponent<AdvancedHandPhysics>();
    auto* basic = bone->GetComponent<BasicHandPhysics>();
    if (c.advanced) {
        ASSERT_NE(advanced, nullptr);
        EXPECT_EQ(basic, nullptr);
        EXPECT_EQ(advanced->target, l);
        EXPECT_EQ(advanced->mode(), c.expected);
    } else {
        ASSERT_NE(basic, nullptr);
        EXPECT_EQ(advanced, nullptr);
        EXPECT_EQ(basic->target, l);
    }
}

// Switching physics off on either the humanoid or the hand gives the basic component. Otherwise a
// missing body forces Kinematic, a body with gravity or more mass forces NonKinematic, and only a
// light body without gravity keeps the mode set on the hand.
INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsChoice,
    ::testing::Values(ModeCase{"gravityBody", true, true, Mode::HybridKinematic, 2, true, Mode::NonKinematic},
                      ModeCase{"noBody", true, true, Mode::HybridKinematic, 0, true, Mode::Kinematic},
                      ModeCase{"heavyBody", true, true, Mode::HybridKinematic, 3, true, Mode::NonKinematic},
                      ModeCase{"lightBody", true, true, Mode::HybridKinematic, 1, true, Mode::HybridKinematic},
                      ModeCase{"givenMode", true, true, Mode::NonKinematicVelocity, 1, true,
                               Mode::NonKinematicVelocity},
                      ModeCase{"humanoidOff", false, true, Mode::HybridKinematic, 1, false, Mode::Kinematic},
                      ModeCase{"handOff", true, false, Mode::HybridKinematic, 1, false, Mode::Kinematic}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandTargetTest, AnAdvancedComponentServesAsTheBasicOne) {
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    GameObject* bone = l->hand.bone->transform->gameObject();
    for (auto* p : bone->GetComponents<BasicHandPhysics>()) engine::Object::DestroyImmediate(p);
    auto* advanced = bone->AddComponent<AdvancedHandPhysics>();
    // With physics off, Start would normally add the basic component. The advanced one already
    // present is accepted in its place and receives the target.
    h->physics = false;
    l->handMovements.Start(h, l);
    EXPECT_EQ(bone->GetComponent<BasicHandPhysics>(), nullptr);
    EXPECT_EQ(advanced->target, l);
}

// An independent count of physics steps, against which the hands' own counters are compared.
class CountFixed : public engine::Behaviour {
    VQ_TYPE(CountFixed, engine::Behaviour)

public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};
VQ_DEFINE_TYPE(CountFixed)

TEST_F(HandTargetTest, OneHandPhysicsStepPerHandPerPhysicsStep) {
    HumanoidControl* h = Avatar();
    auto* counter = GameObject::Create("Counter")->AddComponent<CountFixed>();
    auto* lp = Left(h)->hand.bone->transform->gameObject()->GetComponent<BasicHandPhysics>();
    auto* rp = Right(h)->hand.bone->transform->gameObject()->GetComponent<BasicHandPhysics>();
    ASSERT_NE(lp, nullptr);
    ASSERT_NE(rp, nullptr);
    // The counters may have advanced during setup, so only the increase from here on is compared.
    int l0 = lp->steps, r0 = rp->steps, c0 = counter->steps;
    engine::Application::RunFrames(5, 0.05f);
    // More than five steps in five frames means at least one frame held several. Without that,
    // stepping once per frame would pass as well.
    EXPECT_GT(counter->steps - c0, 5);
    EXPECT_EQ(lp->steps - l0, counter->steps - c0);
    EXPECT_EQ(rp->steps - r0, counter->steps - c0);
}

TEST_F(HandTargetTest, CollidersOfActiveChildrenOnly) {
    GameObject* root = GameObject::Create("Hand");
    auto* own = root->AddComponent<engine::BoxCollider>();
    GameObject* on = GameObject::Create("On");
    on->transform()->SetParent(root->transform(), false);
    auto* onCollider = on->AddComponent<engine::SphereCollider>();
    GameObject* off = GameObject::Create("Off");
    off->transform()->SetParent(root->transform(), false);
    auto* offCollider = off->AddComponent<engine::SphereCollider>();
    // Deactivated before the call, so its collider is passed over and stays enabled.
    off->SetActive(false);
    HandMovements::SetAllColliders(root, false);
    EXPECT_FALSE(own->enabled());
    EXPECT_FALSE(onCollider->enabled());
    EXPECT_TRUE(offCollider->enabled());
}

TEST_F(HandTargetTest, WithoutTheInteractionLibraryAHandHasNoSocketsOrPhysics) {
    HandInteraction::Install(nullptr);
    // Keeps the fixture from installing its own interaction when the avatar is made, which would
    // undo the line above.
    installInteraction = false;
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    EXPECT_FALSE(l->grabSocket);
    EXPECT_FALSE(l->pinchSocket);
    EXPECT_FALSE(l->handPalm);
    GameObject* cup = GameObject::Create("Cup");
    l->Grab(cup);
    EXPECT_FALSE(l->grabbedObject);
    // The frame has no sockets or palm to work with and only has to run through.
    engine::Application::RunFrame(kFrame);
}

TEST_F(HandTargetTest, StartMakesSocketsOnTheHandBone) {
    HumanoidControl* h = Avatar();
    HandTarget* r = Right(h);
    ASSERT_TRUE(r->grabSocket);
    // Sockets hang from the model's hand bone, not from the target, so a held object follows the
    // visible hand.
    EXPECT_EQ(r->grabSocket->transform()->parent(), r->hand.bone->transform.get());
    EXPECT_EQ(r->grabSocket->gameObject()->name, "Grab Socket");
    EXPECT_EQ(r->pinchSocket->gameObject()->name, "Pinch Socket");
    EXPECT_EQ(r->handPalm->gameObject()->name, "Hand Palm");
    EXPECT_EQ(r->inputModule.get(), h);
}

} // namespace
} // namespace vqtest
