// The body solvers on the test avatar: torso, head and neck, legs on the ground.
#include <cmath>
#include <gtest/gtest.h>

#include "avatar/dev/ScriptedTracker.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/solvers/HeadMovements.h"
#include "avatar/solvers/LegMovements.h"
#include "avatar/solvers/TorsoMovements.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/media/AudioListener.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel;
using namespace Kardel::Humanoid;
using engine::GameObject;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60;

class BodySolversTest : public WorldTest {
protected:
    static GameObject* Floor(float top, float slopeDegrees = 0.0f) {
        GameObject* go = GameObject::Create("Floor");
        // The box is one unit thick, so its centre lies half a unit below the wanted surface. A
        // slope turns it about that centre: at 10 degrees the surface above the centre rises to
        // 0.5 / cos(10°), about 0.008 over top.
        go->transform()->SetPositionAndRotation({0, top - 0.5f, 0}, Quaternion::Euler(slopeDegrees, 0, 0));
        go->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
        return go;
    }
    static HumanoidControl* Avatar(const Vector3& at = {}, const engine::TestAvatarOptions& options = {}) {
        GameObject* root = GameObject::Create("Avatar");
        root->transform()->SetPosition(at);
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model, options);
        // Added after the model is built, since the component binds the bones it finds at that
        // moment and the tests use them without running a frame first.
        return root->AddComponent<HumanoidControl>();
    }
    // Reads the visible model's rig. The targets rig has transforms of its own, which may stand
    // elsewhere until the solvers have run.
    static engine::Transform* Bone(HumanoidControl* h, HumanBodyBones b) { return h->avatarRig->GetBoneTransform(b); }
    // The head target scripted in the avatar's tracking space.
    static void ScriptHead(HumanoidControl* h, Vector3 position, Quaternion rotation = Quaternion::identity) {
        auto tracker = std::make_shared<Dev::ScriptedTracker>();
        // The pose is captured by value because the tracker calls this in later frames, when the
        // arguments are gone. The time is ignored, so the head stands still.
        tracker->Add(&h->headTarget->head, [=](float) { return Dev::ScriptedTracker::Pose{position, rotation}; });
        h->SetEngineTracker(tracker);
    }
};

struct LegCase {
    const char* name;
    float reach; // hip to foot, in thigh lengths
    float knee;  // degrees
    float hip;   // degrees off the hip-foot line
};
class LegReach : public BodySolversTest, public ::testing::WithParamInterface<LegCase> {};

TEST_P(LegReach, RuleOfCosinesOnEqualBones) {
    const float L = 0.45f;
    Vector3 hip{0, 1, 0};
    // Reach scales with the bone length, so 2 puts the foot 0.9 below the hip, exactly the length
    // of both bones together.
    Vector3 foot = hip + Vector3::down * (GetParam().reach * L);
    EXPECT_NEAR(LegMovements::CalculateKneeAngle(hip, foot, L, L), GetParam().knee, 0.05f);
    Quaternion q = LegMovements::CalculateUpperLegRotation(hip, foot, Vector3::right, L, L);
    // Leg frames point up the leg: the thigh runs along −up.
    Vector3 thigh = q * Vector3::down;
    EXPECT_NEAR(Vector3::Angle(thigh, Vector3::down), GetParam().hip, 0.05f);
    // A straight leg has no bend and thus no side the knee could be on, so the direction is tested
    // for bent legs alone.
    if (GetParam().hip > 0) {
        EXPECT_GT(thigh.z, 0.0f) << "the knee comes forward";
    }
}

// The knee angle is the bend away from a straight leg. At a reach of √2 the squared distance is
// 2L², equal to the sum of the squared bones, so the knee bends 90 degrees and the thigh leans 45.
// A reach of 2.5 cannot form a triangle and has to give a stretched leg instead of an invalid arc
// cosine.
INSTANTIATE_TEST_SUITE_P(Reaches, LegReach,
                         ::testing::Values(LegCase{"stretched", 2.0f, 0.0f, 0.0f},
                                           LegCase{"outOfReach", 2.5f, 0.0f, 0.0f},
                                           LegCase{"rightAngle", std::sqrt(2.0f), 90.0f, 45.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ModeCase {
    const char* name;
    float footRotation, footPosition, lowerLegRotation;
    bool grounded, animated;
    LegMovements::Mode mode;
};

class LegModeTable : public BodySolversTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(LegModeTable, ConfidencesAndGroundChooseTheSolver) {
    const ModeCase& c = GetParam();
    engine::TestAvatarOptions options;
    // The controller comes in with the model, so it has to be in the options before the avatar is
    // built.
    if (c.animated) options.controller = std::make_shared<engine::AnimatorController>();
    HumanoidControl* h = Avatar({}, options);
    FootTarget* f = h->leftFootTarget.get();
    f->foot.target->confidence.rotation = c.footRotation;
    f->foot.target->confidence.position = c.footPosition;
    f->lowerLeg.target->confidence.rotation = c.lowerLegRotation;
    // Ground is assigned directly, so the choice of solver is tested without a collider, a frame
    // or a ground search.
    f->ground = c.grounded ? GameObject::Create("Ground")->transform() : nullptr;
    EXPECT_EQ(LegMovements::SelectMode(f), c.mode);
}

using Mode = LegMovements::Mode;
// Without animation, a foot whose rotation is known better than its position (0.5 against 0.2)
// gets forward kinematics in the air but inverse kinematics on the ground. A well-tracked knee
// keeps its own solver even there. With animation the foot's position confidence decides: 0 copies
// the animation even on the ground, 0.5 solves towards the foot.
INSTANTIATE_TEST_SUITE_P(
    Modes, LegModeTable,
    ::testing::Values(ModeCase{"untracked", 0, 0, 0, false, false, Mode::FullInverseKinematics},
                      ModeCase{"trackedFoot", 0.9f, 0.9f, 0.3f, false, false, Mode::FullInverseKinematics},
                      ModeCase{"footTurnedOnly", 0.5f, 0.2f, 0.4f, false, false, Mode::FullForwardKinematics},
                      ModeCase{"footTurnedOnGround", 0.5f, 0.2f, 0.4f, true, false, Mode::FullInverseKinematics},
                      ModeCase{"trackedKnee", 0.2f, 0.9f, 0.5f, true, false, Mode::LowerLegForwardKinematics},
                      ModeCase{"animatedUnplacedFoot", 0.9f, 0, 0, true, true, Mode::FullForwardKinematics},
                      ModeCase{"animatedPlacedFoot", 0.9f, 0.5f, 0, false, true, Mode::FullInverseKinematics}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodySolversTest, FeetStandOnTheFloor) {
    Floor(0.0f);
    HumanoidControl* h = Avatar();
    for (int i = 0; i < 3; ++i) engine::Application::RunFrame(kFrame);
    for (FootTarget* f : {h->leftFootTarget.get(), h->rightFootTarget.get()}) {
        EXPECT_TRUE(f->ground);
        EXPECT_NEAR(f->groundDistance, 0.0f, 0.01f);
        // The foot bone is the ankle, so on a floor at height 0 it stands one sole thickness above
        // it.
        EXPECT_NEAR(f->foot.bone->transform->position().y, f->soleThicknessFoot, 0.01f);
    }
}

TEST_F(BodySolversTest, HoveringFootIsSolvedOntoTheFloorOnlyWithPhysics) {
    Floor(0.0f);
    HumanoidControl* h = Avatar();
    engine::Application::RunFrame(kFrame);
    FootTarget* f = h->leftFootTarget.get();
    engine::Transform* target = f->foot.target->transform.get();
    // A lift of 1.5 cm is small enough for the foot to be still pulled down to the floor.
    target->SetPosition(target->position() + Vector3(0, 0.015f, 0));
    float goal = target->position().y;
    engine::Application::RunFrame(kFrame);
    // The correction goes to the bone and leaves the target raised: once physics is off, the bone
    // returns to the target's height, as the last check shows.
    EXPECT_NEAR(f->foot.bone->transform->position().y, goal - 0.015f, 0.002f);
    f->physics = false;
    engine::Application::RunFrame(kFrame);
    EXPECT_NEAR(f->foot.bone->transform->position().y, goal, 0.002f);
}

TEST_F(BodySolversTest, AnimatedRigLegsCopyTheirTargetsEvenOnTheGround) {
    Floor(0.0f);
    GameObject* root = GameObject::Create("Animated");
    // The object is inactive while it is put together, so the humanoid does not start before its
    // animator controller is assigned.
    root->SetActive(false);
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(root->transform(), false);
    engine::BuildTestAvatar(*model);
    auto* h = root->AddComponent<HumanoidControl>();
    h->animatorController = std::make_shared<engine::AnimatorController>();
    h->animatorController->AddState("Idle", "");
    root->SetActive(true);
    for (int i = 0; i < 2; ++i) engine::Application::RunFrame(kFrame);
    FootTarget* f = h->leftFootTarget.get();
    // Standing on the ground is the point of the test: a leg that is not animated would be solved
    // from hip and foot there.
    ASSERT_TRUE(f->ground);
    // The animation bends the knee on the targets rig.
    engine::Transform* knee = f->lowerLeg.target->transform.get();
    knee->SetRotation(Quaternion::AngleAxis(40, Vector3::right) * knee->rotation());
    engine::Application::RunFrame(kFrame);
    // An inverse solver would work the knee out again from hip and foot and lose the 40 degrees.
    // Agreement within 0.05 shows the rotation was copied.
    EXPECT_NEAR(Quaternion::Angle(f->lowerLeg.bone->targetRotation(), knee->rotation()), 0.0f, 0.05f);
}

TEST_F(BodySolversTest, NoGroundBelowLeavesTheFootUngrounded) {
    HumanoidControl* h = Avatar();
    engine::Application::RunFrame(kFrame);
    EXPECT_FALSE(h->leftFootTarget->ground);
    // With no surface found, the normal falls back to straight up, so code that reads it still
    // gets a usable direction.
    EXPECT_TRUE(h->leftFootTarget->groundNormal == Vector3::up);
}

TEST_F(BodySolversTest, SlopedFloorLaysTheFootFlat) {
    Floor(0.0f, 10.0f);
    HumanoidControl* h = Avatar();
    for (int i = 0; i < 3; ++i) engine::Application::RunFrame(kFrame);
    FootTarget* f = h->leftFootTarget.get();
    ASSERT_TRUE(f->ground);
    // Read from targetRotation and not from the transform, because a model's own bone axes may
    // point anywhere while this frame has up as up.
    Vector3 footUp = f->foot.bone->targetRotation() * Vector3::up;
    EXPECT_NEAR(Vector3::Angle(footUp, f->groundNormal), 0.0f, 0.5f);
    // Makes sure the foot was laid on the real slope. Without it, a foot and a normal that both
    // stayed upright would agree as well.
    EXPECT_NEAR(Vector3::Angle(f->groundNormal, Vector3::up), 10.0f, 0.1f);
}

TEST_F(BodySolversTest, HeadLedNeckHangsOneLengthBelowTheHead) {
    HumanoidControl* h = Avatar();
    ScriptHead(h, {0, 1.55f, 0.1f}, Quaternion::Euler(20, 15, 0));
    engine::Application::RunFrame(kFrame);
    engine::Transform* head = Bone(h, HumanBodyBones::Head);
    engine::Transform* neck = Bone(h, HumanBodyBones::Neck);
    EXPECT_LT(Vector3::Distance(head->position(), h->headTarget->transform()->position()), 1e-4f);
    Vector3 neckUp = h->headTarget->neck.bone->targetRotation() * Vector3::up;
    // The head is fixed by the tracker and the neck follows from it: one neck length back along
    // the neck's own up axis, which need not equal the head's.
    Vector3 expected = head->position() - neckUp * h->headTarget->neck.bone->length;
    EXPECT_LT(Vector3::Distance(neck->position(), expected), 1e-4f);
}

TEST_F(BodySolversTest, TorsoMeetsTheNeckAndKeepsIt) {
    HumanoidControl* h = Avatar();
    // Taken before the first frame, while the model is still in its rest pose.
    float restHips = Bone(h, HumanBodyBones::Hips)->position().y;
    ScriptHead(h, {0, 1.45f, 0.15f}, Quaternion::Euler(25, 0, 0));
    engine::Application::RunFrame(kFrame);
    HipsTarget* hips = h->hipsTarget.get();
    engine::Transform* neck = Bone(h, HumanBodyBones::Neck);
    auto& chest = hips->chest;
    // The upper end of the chest, found by going one bone length along its up axis. It has to meet
    // the neck, which the head has already placed, or the torso would come apart from it.
    Vector3 top = chest.bone->transform->position() + (chest.bone->targetRotation() * Vector3::up) * chest.bone->length;
    EXPECT_LT(Vector3::Distance(top, neck->position()), 1e-3f);
    // The hips came down with the head.
    EXPECT_LT(Bone(h, HumanBodyBones::Hips)->position().y, restHips - 0.01f);
}

TEST_F(BodySolversTest, WithoutAChestTheSpineMeetsTheNeck) {
    engine::TestAvatarOptions options;
    options.chest = false;
    HumanoidControl* h = Avatar({}, options);
    HipsTarget* hips = h->hipsTarget.get();
    // The chest target and its bone record still exist on such a model. Just the transform is
    // empty, so that is what tells the two kinds apart.
    ASSERT_FALSE(hips->chest.bone->transform);
    // The chain skips the missing chest, so the spine has to close the whole gap to the neck and
    // its length is measured to there.
    EXPECT_EQ(hips->spine.nextBone, &h->headTarget->neck);
    ScriptHead(h, {0, 1.45f, 0.15f}, Quaternion::Euler(25, 0, 0));
    engine::Application::RunFrame(kFrame);
    auto& spine = hips->spine;
    Vector3 top = spine.bone->transform->position() + (spine.bone->targetRotation() * Vector3::up) * spine.bone->length;
    EXPECT_LT(Vector3::Distance(top, Bone(h, HumanBodyBones::Neck)->position()), 1e-3f);
}

TEST_F(BodySolversTest, BendingFactorZeroGivesTheNeckFrameToSpineAndChest) {
    HumanoidControl* h = Avatar();
    h->hipsTarget->bendingFactor = 0.0f;
    ScriptHead(h, {0, 1.5f, 0.1f}, Quaternion::Euler(30, 0, 0));
    engine::Application::RunFrame(kFrame);
    HipsTarget* hips = h->hipsTarget.get();
    auto& neck = h->headTarget->neck;
    // The base rotation is taken out to leave how far the neck has turned from its rest frame.
    // Applying that turn to the base rotations of spine and chest gives the expected values when
    // no bending is spread along the back.
    Quaternion n = neck.bone->targetRotation() * Quaternion::Inverse(neck.bone->baseRotation);
    EXPECT_NEAR(Quaternion::Angle(hips->spine.bone->targetRotation(), n * hips->spine.bone->baseRotation), 0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(hips->chest.bone->targetRotation(), n * hips->chest.bone->baseRotation), 0.0f, 0.05f);
}

TEST_F(BodySolversTest, BreathingRestartsAfterItsCycle) {
    Breathing b;
    b.speed = 4.0f;
    b.Update();
    // The range is what is pinned, both ends included: after an update at speed 4 the phase still
    // has to lie between 0 and 1.
    EXPECT_GE(b.phase(), 0.0f);
    EXPECT_LE(b.phase(), 1.0f);
}

TEST_F(BodySolversTest, NeckFromHead) {
    // With no rotation the neck lies straight below the head: 1.7 - 0.1 = 1.6.
    Vector3 p = HeadMovements::CalculateNeckPositionFromHead({0, 1.7f, 0}, Quaternion::identity, 0.1f);
    EXPECT_TRUE(p == Vector3(0, 1.6f, 0));
}

TEST_F(BodySolversTest, BodyPoseOffLeavesTheBones) {
    HumanoidControl* h = Avatar();
    // Switched off before the first frame, so the neck keeps the rotation it was built with
    // although the head is scripted well away from rest.
    h->calculateBodyPose = false;
    Quaternion before = Bone(h, HumanBodyBones::Neck)->rotation();
    ScriptHead(h, {0, 1.5f, 0.2f}, Quaternion::Euler(30, 0, 0));
    engine::Application::RunFrame(kFrame);
    EXPECT_NEAR(Quaternion::Angle(Bone(h, HumanBodyBones::Neck)->rotation(), before), 0.0f, 1e-3f);
}

TEST_F(BodySolversTest, MovingGroundReportsItsTranslation) {
    GameObject* floor = Floor(0.0f);
    HumanoidControl* h = Avatar();
    // The foot has to have found the floor beforehand, because a translation is the difference
    // from the ground's earlier position.
    for (int i = 0; i < 3; ++i) engine::Application::RunFrame(kFrame);
    FootTarget* f = h->leftFootTarget.get();
    ASSERT_TRUE(f->ground);
    floor->transform()->SetPosition(floor->transform()->position() + Vector3(0.2f, 0, 0));
    engine::Application::RunFrame(kFrame);
    EXPECT_TRUE(f->groundTranslation == Vector3(0.2f, 0, 0));
    // The translation belongs to a single frame. With the floor at rest again it returns to zero;
    // if it stayed, the same 0.2 would be counted once more.
    engine::Application::RunFrame(kFrame);
    EXPECT_TRUE(f->groundTranslation == Vector3::zero);
}

TEST_F(BodySolversTest, SlidePreventionPushesAnUntrackedFootBack) {
    Floor(0.0f);
    HumanoidControl* h = Avatar();
    FootTarget* f = h->leftFootTarget.get();
    f->slidePrevention = true;
    // These frames put the foot on the floor and settle the place that a slide is measured from.
    for (int i = 0; i < 3; ++i) engine::Application::RunFrame(kFrame);
    engine::Transform* t = f->foot.target->transform.get();
    Vector3 before = t->position();
    t->SetPosition(before + Vector3(0.05f, 0, 0));
    // Called directly instead of through a frame, so no other update step can move the target. The
    // 5 cm slide is taken back completely.
    f->UpdateTarget();
    EXPECT_LT(Vector3::Distance(t->position(), before), 1e-4f);
    // Slides of 15 cm or more are not corrected.
    t->SetPosition(before + Vector3(0.2f, 0, 0));
    f->UpdateTarget();
    EXPECT_LT(Vector3::Distance(t->position(), before + Vector3(0.2f, 0, 0)), 1e-4f);
}

TEST_F(BodySolversTest, StraightLegsAreInTPose) {
    HumanoidControl* h = Avatar();
    EXPECT_TRUE(h->leftFootTarget->IsInTPose());
    // The knee 6 cm off the hip-foot line.
    engine::Transform* knee = Bone(h, HumanBodyBones::LeftLowerLeg);
    engine::Transform* foot = Bone(h, HumanBodyBones::LeftFoot);
    // The foot hangs below the knee in the hierarchy and is carried along when the knee moves.
    // Putting it back keeps the hip-foot line in place, so just the knee's distance from it
    // changes.
    Vector3 footAt = foot->position();
    knee->SetPosition(knee->position() + Vector3(0, 0, 0.06f));
    foot->SetPosition(footAt);
    EXPECT_FALSE(h->leftFootTarget->IsInTPose());
    // Half the offset is undone. The knee is now 3 cm off the line, which still counts as
    // straight, while 6 cm did not.
    knee->SetPosition(knee->position() - Vector3(0, 0, 0.03f));
    foot->SetPosition(footAt);
    EXPECT_TRUE(h->leftFootTarget->IsInTPose());
}

TEST_F(BodySolversTest, EyePositionPrefersACameraThenTheEyeBones) {
    engine::TestAvatarOptions noEyes;
    noEyes.eyes = false;
    HumanoidControl* plain = Avatar({0, 0, 0}, noEyes);
    HeadTarget* head = plain->headTarget.get();
    Vector3 neck = Bone(plain, HumanBodyBones::Neck)->position();
    // With neither a camera nor eye bones, the eyes are estimated from the neck: 0.13 up and 0.13
    // forward.
    EXPECT_LT(Vector3::Distance(head->GetEyePosition(), neck + Vector3(0, 0.13f, 0.13f)), 1e-4f);
    HumanoidControl* eyed = Avatar({2, 0, 0});
    Vector3 mid =
        (Bone(eyed, HumanBodyBones::LeftEye)->position() + Bone(eyed, HumanBodyBones::RightEye)->position()) * 0.5f;
    EXPECT_LT(Vector3::Distance(eyed->headTarget->GetEyePosition(), mid), 1e-5f);
    GameObject* cam = GameObject::Create("Eyes Camera");
    cam->transform()->SetParent(eyed->headTarget->transform(), false);
    // Placed away from the eye bones, so the result shows which of the two was used. The camera is
    // looked for below the head target.
    cam->transform()->SetLocalPosition({0, 0.1f, 0.2f});
    cam->AddComponent<engine::Camera>();
    EXPECT_LT(Vector3::Distance(eyed->headTarget->GetEyePosition(), cam->transform()->position()), 1e-5f);
}

TEST_F(BodySolversTest, RotationYOfOneIsSeventyDegrees) {
    HumanoidControl* h = Avatar();
    h->headTarget->RotationY(1.0f);
    // The argument is a factor and not an angle: 1 stands for a turn of 70 degrees about the
    // vertical axis.
    EXPECT_NEAR(h->headTarget->transform()->rotation().eulerAngles().y, 70.0f, 1e-3f);
}

TEST_F(BodySolversTest, BlendshapesEndWithABlank) {
    HumanoidControl* h = Avatar();
    auto* face = GameObject::Find("Face")->GetComponent<engine::SkinnedMeshRenderer>();
    auto names = HeadTarget::GetBlendshapes(face);
    // The list has one entry more than the mesh has shapes. The extra blank comes last, so the
    // other positions still match the mesh's shape indices.
    ASSERT_EQ(static_cast<int>(names.size()), face->sharedMesh()->blendShapeCount() + 1);
    EXPECT_EQ(names.back(), " ");
    // Starts out invalid, so the search has to write it: -1 turned into size_t would read far
    // outside the list.
    int index = -1;
    HeadTarget::FindBlendshapeWith(names, "Blink", "_R", index);
    EXPECT_EQ(names[static_cast<size_t>(index)], "Blink_R");
    // Without a renderer the list is entirely empty and does not even hold the blank.
    EXPECT_TRUE(HeadTarget::GetBlendshapes(nullptr).empty());
    (void)h;
}

TEST_F(BodySolversTest, FirstPersonCameraRemovalKeepsOtherListeners) {
    engine::TestAvatarOptions options;
    options.firstPersonCamera = true;
    HumanoidControl* h = Avatar({}, options);
    // The first-person camera sits under the model's head; give the target one.
    GameObject* fp = GameObject::Create("First Person Camera");
    fp->transform()->SetParent(h->headTarget->transform(), false);
    fp->AddComponent<engine::Camera>();
    auto* elsewhere = GameObject::Create("Room Listener")->AddComponent<engine::AudioListener>();
    HeadTarget::RemoveFirstPersonCamara(h->headTarget.get());
    // Gives a removal that is put off to the end of the frame the time to take effect before the
    // checks.
    engine::Application::RunFrame(kFrame);
    EXPECT_EQ(GameObject::Find("First Person Camera") != nullptr, true) << "the model's own camera stays";
    // The search includes inactive objects, so a camera that was merely switched off would still
    // be found.
    EXPECT_EQ(h->headTarget->gameObject()->GetComponentInChildren<engine::Camera>(true), nullptr);
    EXPECT_NE(elsewhere->gameObject()->GetComponent<engine::AudioListener>(), nullptr);
}

TEST_F(BodySolversTest, RandomBoneAxesSolveToThePlainPose) {
    Floor(0.0f);
    HumanoidControl* plain = Avatar({-2, 0, 0});
    engine::TestAvatarOptions twisted;
    // A fixed seed turns the bone axes the same way in each run, so a failure can be repeated.
    twisted.randomAxesSeed = 7;
    HumanoidControl* random = Avatar({2, 0, 0}, twisted);
    // Both heads get the same pose in their own avatar's tracking space, so the two bodies should
    // differ by nothing but where their roots stand.
    for (HumanoidControl* h : {plain, random}) ScriptHead(h, {0, 1.5f, 0.1f}, Quaternion::Euler(20, 10, 0));
    for (int i = 0; i < 3; ++i) engine::Application::RunFrame(kFrame);
    for (int b = 0; b < engine::kHumanBoneCount; ++b) {
        auto bone = static_cast<HumanBodyBones>(b);
        engine::Transform* p = Bone(plain, bone);
        engine::Transform* r = Bone(random, bone);
        // Bones the model does not have are skipped, which lets the loop run over the complete
        // list of humanoid bones.
        if (!p || !r) continue;
        // The roots stand four units apart, so positions are compared relative to each root.
        // Rotations are left out, as the bone axes differ on purpose.
        Vector3 pl = p->position() - plain->transform()->position();
        Vector3 rl = r->position() - random->transform()->position();
        // Straight arms sit where the elbow angle is ill-conditioned (acos near -1).
        EXPECT_LT(Vector3::Distance(pl, rl), 1e-3f) << engine::HumanBoneName(bone);
    }
}

} // namespace
} // namespace vqtest
