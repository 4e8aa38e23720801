// The arm solver on the test avatar: reach, shoulder, elbow axis, the
// confidence boundaries of the mode choice and the IK helpers.
#include "avatar/solvers/ArmMovements.h"

#include <cmath>
#include <gtest/gtest.h>

#include "../targets/HandsFixture.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

namespace vqtest {
namespace {

using namespace Kardel::Humanoid;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60;

bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) { return Vector3::Distance(a, b) < eps; }
// The absolute value is needed because q and −q are the same rotation but have dot products of
// opposite sign. The tolerance is on the dot, not on degrees: 1e-5 allows about 0.5 degrees
// between the two, 1e-4 about 1.6 and 1e-3 about 5.
bool Same(const Quaternion& a, const Quaternion& b, float eps = 1e-5f) {
    return std::fabs(Quaternion::Dot(a, b)) > 1.0f - eps;
}

class ArmMovementsTest : public HandsTest {
protected:
    // The hand target placed in the humanoid's frame and fully tracked.
    static void Track(HandTarget* hand, const Vector3& position, float confidence = 1.0f) {
        // The position goes on the hand target's own transform while the confidence goes on the
        // hand bone's target, and the solver needs both. Callers pass points built from the
        // position() of bones.
        hand->transform()->SetPosition(position);
        hand->hand.target->confidence = {confidence, confidence, confidence};
    }
    // The reach ends at the hand bone: only upper arm and forearm count, not the hand or the
    // shoulder.
    static float ArmLength(HandTarget* h) { return h->upperArm.bone->length + h->forearm.bone->length; }
};

// ---- IK helpers against hand-worked triangles ----

struct Triangle {
    float a, b, c, degrees;
};
class CosineRule : public ::testing::TestWithParam<Triangle> {};

TEST_P(CosineRule, AngleBetweenTheFirstTwoSides) {
    // The third side lies opposite the angle returned. For 3, 4, 5 the cosine is (9 + 16 − 25) /
    // 24 = 0, hence 90 degrees. For 5, 1, 1 it is 25 / 10 = 2.5, outside the range of acos, and a
    // zero side divides by zero; these must come back as 0, since a NaN would fail EXPECT_NEAR.
    EXPECT_NEAR(ArmMovements::ConsineRule(GetParam().a, GetParam().b, GetParam().c), GetParam().degrees, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Triangles, CosineRule,
                         ::testing::Values(Triangle{3, 4, 5, 90}, Triangle{1, 1, 1, 60},
                                           Triangle{1, 1, std::sqrt(2.0f), 90}, Triangle{2, 1, 1, 0}, // flat: c = a - b
                                           Triangle{5, 1, 1, 0},   // no triangle: NaN → 0
                                           Triangle{0, 1, 1, 0},   // a zero
                                           Triangle{1, 0, 1, 0})); // b zero

TEST(ArmIK, UpperArmRotationBendsAboutTheElbowAxis) {
    // Upper arm and forearm of 0.3 m each, hand 0.3·√2 m away along −x (left arm):
    // a right-angled elbow, the upper arm 45 degrees off the hand line.
    Vector3 shoulder{0, 1.4f, 0};
    float d = 0.3f * std::sqrt(2.0f);
    Vector3 hand = shoulder + Vector3(-d, 0, 0);
    // By the cosine rule the angle at the shoulder has the cosine (0.18 + 0.09 − 0.09) / (2 ·
    // 0.424 · 0.3) = 0.707, which is 45 degrees.
    Quaternion r = ArmMovements::UpperArmRotationIK(shoulder, hand, Vector3::up, 0.3f, 0.3f, true);
    Vector3 along = r * Vector3(-1, 0, 0);
    EXPECT_NEAR(Vector3::Angle(along, Vector3::left), 45.0f, 0.01f);
    EXPECT_NEAR(along.y, 0.0f, 1e-4f) << "turned about the elbow axis (up)";
    Vector3 elbow = shoulder + along * 0.3f;
    // The angle alone does not prove that the chain closes. Walking 0.3 m along the solved upper
    // arm has to end exactly one forearm length from the hand.
    EXPECT_NEAR(Vector3::Distance(elbow, hand), 0.3f, 1e-4f);
    Quaternion f = ArmMovements::ForearmRotationIK(elbow, hand, Vector3::up, true);
    EXPECT_TRUE(Near(f * Vector3(-1, 0, 0), (hand - elbow).normalized()));
    // The right arm turns the other way and points along +x.
    Quaternion rr =
        ArmMovements::UpperArmRotationIK(shoulder, shoulder + Vector3(d, 0, 0), Vector3::up, 0.3f, 0.3f, false);
    Vector3 ralong = rr * Vector3(1, 0, 0);
    EXPECT_NEAR(ralong.z, along.z, 1e-4f) << "mirrored: both elbows bend the same way";
    EXPECT_NEAR(Vector3::Angle(ralong, Vector3::right), 45.0f, 0.01f);
    // IK takes the same inputs in another order, with each length next to the joint data it
    // belongs to and the hand late, and must give the same upper arm rotation.
    EXPECT_TRUE(Same(ArmMovements::IK(shoulder, 0.3f, Vector3::up, 0.3f, hand, true), r));
}

TEST(ArmIK, BoneRotationHelpers) {
    // Two equal points leave no direction to look along, and the expected result is identity
    // rather than NaN.
    EXPECT_TRUE(Same(ArmMovements::CalculateBoneRotation({1, 1, 1}, {1, 1, 1}), Quaternion::identity));
    // The direction runs from the second point to the first: (0, 0, 2) − (0, 0, 1) is +z. With the
    // arguments swapped the bone would point backward.
    EXPECT_TRUE(Near(ArmMovements::CalculateBoneRotation({0, 0, 2}, {0, 0, 1}) * Vector3::forward, Vector3::forward));
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(Near(ArmMovements::CalculateUpperArmUp(q), q * Vector3::up));
    // A left bone points along its local −x and a right one along +x, so the side flag decides
    // which local axis is aimed at the elbow.
    Quaternion u = ArmMovements::CalculateUpperArmRotation({0, 0, 0}, Vector3::up, {-1, 0, 0}, true);
    EXPECT_TRUE(Near(u * Vector3(-1, 0, 0), Vector3::left));
    EXPECT_TRUE(
        Near(ArmMovements::ForearmRotationIK({0, 0, 0}, {1, 0, 0}, q, Quaternion::identity, false) * Vector3(1, 0, 0),
             Vector3::right));
}

// ---- reach and shoulder ----

TEST_F(ArmMovementsTest, OutOfReachTheStretchlessTargetSitsAtArmLength) {
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    // Two metres to the side is far beyond the arm, so the stretchless target has to part from the
    // hand target.
    Vector3 far = l->upperArm.bone->transform->position() + Vector3(-2.0f, 0.1f, 0.3f);
    Track(l, far);
    l->armMovements.FullInverseKinematics(l, false);
    // The shoulder turned first; the reach is measured from where it put the upper arm.
    Vector3 ub = l->upperArm.bone->transform->position();
    Vector3 s = l->stretchlessTarget->position();
    EXPECT_NEAR(Vector3::Distance(ub, s), ArmLength(l), 1e-4f);
    // Shortening must keep the direction: the stretchless target stays on the line from the upper
    // arm to the far hand, only nearer.
    EXPECT_LT(Vector3::Angle(s - ub, far - ub), 0.1f);
    // Shoulder angle 0: the upper arm points straight at the hand.
    Vector3 upper = l->upperArm.bone->targetRotation() * l->outward;
    EXPECT_LT(Vector3::Angle(upper, far - l->upperArm.bone->transform->position()), 0.5f);
    // Within reach it lies on the hand target again.
    Track(l, ub + Vector3(-0.3f, 0, 0.1f));
    l->armMovements.FullInverseKinematics(l, false);
    EXPECT_TRUE(Near(l->stretchlessTarget->localPosition(), Vector3::zero));
}

TEST_F(ArmMovementsTest, ExactlyAtArmLengthIsNotStretched) {
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    Vector3 ub = l->upperArm.bone->transform->position();
    Track(l, ub + Vector3(0, 0, 1).normalized() * ArmLength(l));
    // Only the stretchless step runs here. A full solve may turn the shoulder first, which would
    // move the upper arm away from ub and spoil the exact distance.
    ArmMovements::CalculateStretchlessTarget(l);
    EXPECT_TRUE(Near(l->stretchlessTarget->localPosition(), Vector3::zero));
}

struct ShoulderCase {
    const char* name;
    float excess; // metres beyond arm length from the shoulder tip (negative: within reach)
    float fraction;
};
// Each case puts the hand at a chosen distance from the resting shoulder tip and compares the
// result with a slerp worked out by hand. Beyond reach the turn starts at the rest rotation;
// within reach it starts at the current one and goes back to rest.
class ShoulderTurn : public ArmMovementsTest, public ::testing::WithParamInterface<ShoulderCase> {};

TEST_P(ShoulderTurn, SlerpsTowardTheHandOrBackToRest) {
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    // Joint limits could cut the turn short, and the result would then no longer equal the plain
    // slerp.
    l->shoulder.bone->jointLimitations = false;
    auto& s = l->shoulder;
    Quaternion torso = h->hipsTarget->chest.bone->targetRotation();
    // The tip is where the outer end of the shoulder lies with the shoulder at rest on the chest,
    // not where the bone happens to be now.
    Vector3 tip = s.bone->transform->position() + (torso * s.target->baseRotation) * l->outward * s.bone->length;
    Vector3 dir = Vector3(-1, 0.6f, 0.2f).normalized();
    // The excess counts from 3 cm beyond arm length. The case "half" thus puts the hand 0.155 m
    // past the arm's length and still expects 0.125 / 0.25 = 0.5 of the turn.
    Track(l, tip + dir * (ArmLength(l) + 0.03f + GetParam().excess));
    Quaternion rest = torso * s.bone->baseRotation;
    // Taken before the call, since the way back to rest starts from the rotation the shoulder has
    // at that moment.
    Quaternion current = s.bone->targetRotation();
    Quaternion last = Quaternion::identity;
    Quaternion r = l->armMovements.NaturalShoulderOrientation(l, last);
    Quaternion expected;
    if (GetParam().excess > 0) {
        // LookRotation aims +z at the hand, and the quarter turn about up brings the left arm's
        // outward −x onto that +z. The aim is at the hand bone, not at the target that Track has
        // just moved.
        Quaternion toward =
            Quaternion::LookRotation(l->hand.bone->transform->position() - s.bone->transform->position()) *
            Quaternion::AngleAxis(90, Vector3::up);
        expected = Quaternion::Slerp(rest, toward, GetParam().fraction);
    } else {
        expected = Quaternion::Slerp(current, rest, GetParam().fraction);
    }
    EXPECT_TRUE(Same(r, expected, 1e-4f));
}

// The fraction stops at 1, so 0.25 m and 0.4 m beyond reach expect the same full turn. Going back
// takes less distance: 0.05 m short already gives half, and 0.2 m short arrives at rest.
INSTANTIATE_TEST_SUITE_P(Excess, ShoulderTurn,
                         ::testing::Values(ShoulderCase{"fully", 0.25f, 1.0f}, ShoulderCase{"beyond", 0.4f, 1.0f},
                                           ShoulderCase{"half", 0.125f, 0.5f}, ShoulderCase{"shortfall", -0.05f, 0.5f},
                                           ShoulderCase{"farShortfall", -0.2f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArmMovementsTest, ForearmBendsPositiveLeftNegativeRight) {
    HumanoidControl* h = Avatar();
    for (HandTarget* x : {Left(h), Right(h)}) {
        Vector3 ub = x->upperArm.bone->transform->position();
        float bend = ArmMovements::CalculateForearmAngle(x, ub, ub + Vector3(0, 0, 0.3f), x->upperArm.bone->length,
                                                         x->forearm.bone->length);
        if (x->isLeft)
            EXPECT_GT(bend, 0.0f);
        else
            EXPECT_LT(bend, 0.0f);
        // Five metres against a reach of 0.6 m leaves no triangle, and the result has to be
        // exactly zero, not just small.
        EXPECT_EQ(ArmMovements::CalculateForearmAngle(x, ub, ub + Vector3(0, 0, 5), 0.3f, 0.3f), 0.0f)
            << "out of reach: straight";
        x->forearm.bone->jointLimitations = true;
        // With the hand 1 cm from the shoulder and two bones of 0.3 m, the elbow closes to about
        // 1.9 degrees, a bend of some 178. The joint limit holds it at 130, and the absolute value
        // covers the negative right side.
        float limited = ArmMovements::CalculateForearmAngle(x, ub, ub + Vector3(0, 0, 0.01f), 0.3f, 0.3f);
        EXPECT_NEAR(std::fabs(limited), 130.0f, 1e-3f);
    }
}

// ---- elbow axis ----

TEST_F(ArmMovementsTest, ElbowAxisRisesAboveTheShoulderAndTiltsAcrossTheMidline) {
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    HandTarget* r = Right(h);
    Vector3 ub = l->upperArm.bone->transform->position();
    Quaternion flat = Quaternion::AngleAxis(180, Vector3::forward); // hand up pointing down
    // Level with the shoulder, the axis is the halfway of hand up and the side.
    Vector3 side = (Vector3::left + Vector3::up).normalized();
    Vector3 plain = ArmMovements::CalculateElbowAxis(l, ub + Vector3(-0.4f, 0, 0), flat);
    // Hand up is (0, −1, 0) and side is (−0.707, 0.707, 0), so half is (−0.354, −0.146, 0). Its y
    // is below the lower bound and the axis ends up with 0.01; raised by 0.5 in the next check it
    // is 0.354, inside the range.
    Vector3 half = (flat * Vector3::up + side) / 2.0f;
    EXPECT_NEAR(plain.x, half.x, 1e-4f);
    EXPECT_NEAR(plain.y, engine::Mathf::Clamp(half.y, 0.01f, 1.0f), 1e-4f);
    // 5 cm above the shoulder: y grows by 0.5 before the clamp.
    Vector3 above = ArmMovements::CalculateElbowAxis(l, ub + Vector3(-0.4f, 0.05f, 0), flat);
    EXPECT_NEAR(above.y, engine::Mathf::Clamp(half.y + 0.5f, 0.01f, 1.0f), 1e-4f);
    Vector3 high = ArmMovements::CalculateElbowAxis(l, ub + Vector3(-0.4f, 0.5f, 0), Quaternion::identity);
    EXPECT_NEAR(high.y, 1.0f, 1e-4f);
    // Crossing 1 cm past the shoulder to the other side: z grows by 0.1, then the clamp holds it at 0.1.
    Vector3 cross = ArmMovements::CalculateElbowAxis(l, ub + Vector3(0.01f, 0, 0.3f), Quaternion::identity);
    EXPECT_NEAR(cross.z, 0.1f, 1e-4f);
    Vector3 rb = r->upperArm.bone->transform->position();
    Vector3 rcross = ArmMovements::CalculateElbowAxis(r, rb + Vector3(-0.05f, 0, 0.3f), Quaternion::identity);
    // Crossing the midline mirrors with the side: the right hand crosses toward −x. At the same
    // slope 5 cm would add 0.5 to z, and the clamp again leaves 0.1.
    EXPECT_NEAR(rcross.z, 0.1f, 1e-4f);
    Vector3 rplain = ArmMovements::CalculateElbowAxis(r, rb + Vector3(0.3f, 0, 0), Quaternion::identity);
    EXPECT_NEAR(rplain.z, 0.0f, 1e-4f);
}

// ---- confidences ----

struct FillCase {
    const char* name;
    // hp and hr fill the first two confidences of the hand, fp and fr the first two of the
    // forearm.
    float hp, hr, fp, fr;
    int expected; // 0 kept, 1 forearm outward point, 2 forearm forward, 3 estimate
};
class HandFillIn : public ArmMovementsTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(HandFillIn, UntrackedHandFollowsTheForearmByConfidence) {
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    Transform* ft = l->forearm.target->transform.get();
    ft->SetRotation(Quaternion::Euler(0, 30, 0));
    // This point serves as a marker: a hand still here after Update was not filled in.
    Vector3 kept = l->transform()->position() + Vector3(0, 0.2f, 0.2f);
    l->transform()->SetPosition(kept);
    l->hand.target->confidence = {GetParam().hp, GetParam().hr, 0};
    l->forearm.target->confidence = {GetParam().fp, GetParam().fr, 0};
    // Both candidate positions come from the forearm target as set here, before Update gets a
    // chance to change anything they depend on.
    Vector3 point = ft->TransformPoint(l->outward * l->forearm.bone->length);
    Vector3 forward = ArmMovements::CalculateHandPositionFromForearmRotation(l, ft->rotation());
    ArmMovements::Update(l);
    Vector3 now = l->transform()->position();
    switch (GetParam().expected) {
    case 0:
        EXPECT_TRUE(Near(now, kept));
        break;
    case 1:
        EXPECT_TRUE(Near(now, point));
        break;
    case 2:
        EXPECT_TRUE(Near(now, forward));
        break;
    default:
        // The estimate is not pinned to a value; the case only requires that the hand has left its
        // old place.
        EXPECT_FALSE(Near(now, kept));
        break;
    }
}

// The rows sit on both sides of the thresholds. A hand confidence of 0.22 keeps the hand, while
// 0.21 hands it over to the forearm. There 0.91 for the forearm position selects the outward
// point, and exactly 0.9 no longer does. With 0.5 for both forearm values and nothing on the hand,
// it stays put.
INSTANTIATE_TEST_SUITE_P(Boundaries, HandFillIn,
                         ::testing::Values(FillCase{"trackedHand", 0.22f, 0, 1, 1, 0},
                                           FillCase{"untrackedAt021", 0.21f, 0, 0.91f, 0.9f, 1},
                                           FillCase{"forearmPositionAt09", 0.21f, 0.9f, 0.9f, 0.9f, 2},
                                           FillCase{"handRotationOnly", 0.0f, 0.9f, 0, 0.5f, 3},
                                           FillCase{"forearmRotationOnly", 0.0f, 0, 0, 0.9f, 3},
                                           FillCase{"nothing", 0.0f, 0, 0.5f, 0.5f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArmMovementsTest, NothingTrackedUsesForwardKinematicsOnlyUnderAnAnimation) {
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    for (auto* b : l->subTargets) b->target->confidence = {};
    // Bend the forearm target: forward kinematics copies it, inverse kinematics ignores it.
    Transform* ft = l->forearm.target->transform.get();
    Quaternion bent = ft->rotation() * Quaternion::AngleAxis(60, Vector3::up);
    ft->SetRotation(bent);
    ArmMovements::Update(l);
    // At 1e-3 the two rotations must be more than about 5 degrees apart, so a solver that only
    // came close to the bent target would fail here.
    EXPECT_FALSE(Same(l->forearm.bone->targetRotation(), bent, 1e-3f)) << "inverse kinematics";
    // Confidences and the bent forearm stay as they are; the controller on the targets rig is the
    // only thing the test changes between the two updates.
    h->targetsRig->SetRuntimeAnimatorController(std::make_shared<engine::AnimatorController>());
    ArmMovements::Update(l);
    EXPECT_TRUE(Same(l->forearm.bone->targetRotation(), bent, 1e-4f)) << "forward kinematics";
}

TEST_F(ArmMovementsTest, FallbackModeLogsOnceUntilTheModeChanges) {
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    engine::LogCapture logs;
    // Set again ahead of each Update, so that each call starts from the same confidences whatever
    // the one before left in them.
    auto fallback = [&] {
        l->hand.target->confidence = {0.3f, 0, 0};
        l->forearm.target->confidence = {0.4f, 0.5f, 0};
        l->upperArm.target->confidence = {0, 0.5f, 0};
    };
    for (int i = 0; i < 3; ++i) {
        fallback();
        ArmMovements::Update(l);
    }
    EXPECT_EQ(logs.entries().size(), 1u);
    EXPECT_EQ(logs.entries()[0].text, "0.4 0.5");
    // A well tracked hand selects another mode in between. After it the same fallback confidences
    // count as a new change and log a second time, whereas three updates in a row logged once.
    l->hand.target->confidence = {1, 1, 0};
    ArmMovements::Update(l);
    fallback();
    ArmMovements::Update(l);
    EXPECT_EQ(logs.entries().size(), 2u);
}

TEST_F(ArmMovementsTest, APhysicsOwnedHandIsLeftToHandPhysics) {
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    h->physics = true;
    l->handRigidbody->SetIsKinematic(false);
    Transform* hb = l->hand.bone->transform.get();
    Vector3 at = hb->position() + Vector3(0.15f, 0.05f, 0.1f); // within reach
    hb->SetPosition(at);
    Quaternion turned = hb->rotation();
    // The target lies 0.3 m above the hand bone, so an arm that followed the target would miss the
    // bone by far more than the 1 cm allowed below.
    Track(l, at + Vector3(0, 0.3f, 0));
    l->armMovements.FullInverseKinematics(l, false);
    EXPECT_TRUE(Near(hb->position(), at)) << "the arm reaches for the hand bone where it is";
    EXPECT_TRUE(Same(hb->rotation(), turned));
    // The forearm now ends at the hand bone.
    Vector3 end = l->forearm.bone->transform->position() +
                  l->forearm.bone->targetRotation() * l->outward * l->forearm.bone->length;
    EXPECT_LT(Vector3::Distance(end, at), 0.01f);
}

TEST_F(ArmMovementsTest, ForwardKinematicsWithPhysicsAndNoHandBodyDoesNotPlaceTheHand) {
    HumanoidControl* h = Avatar();
    HandTarget* l = Left(h);
    h->physics = true;
    // Physics stays on but the body is gone, so the solver must cope with the missing rigidbody
    // and still leave the bone alone.
    engine::Object::DestroyImmediate(l->handRigidbody.get());
    Transform* hb = l->hand.bone->transform.get();
    Vector3 at = hb->position() + Vector3(0, 0.05f, 0);
    // Shifted by 5 cm from its solved place, the bone would jump if forward kinematics placed it.
    hb->SetPosition(at);
    l->armMovements.FullForwardKinematics(l);
    EXPECT_TRUE(Near(hb->position(), at));
    h->physics = false;
    l->armMovements.FullForwardKinematics(l);
    Vector3 end = l->forearm.bone->transform->position() +
                  l->forearm.target->transform->rotation() * l->outward * l->forearm.bone->length;
    EXPECT_TRUE(Near(hb->position(), end));
}

TEST_F(ArmMovementsTest, WithinReachTheHandMeetsItsTarget) {
    HumanoidControl* h = Avatar();
    for (HandTarget* x : {Left(h), Right(h)}) {
        Vector3 ub = x->upperArm.bone->transform->position();
        Track(x, ub + Vector3(x->isLeft ? -0.25f : 0.25f, -0.2f, 0.3f));
    }
    for (int i = 0; i < 30; ++i) {
        // Restored before each frame, so nothing a frame does to the confidences carries over.
        // Thirty frames give the arm half a second to come within 5 mm.
        for (HandTarget* x : {Left(h), Right(h)}) x->hand.target->confidence = {1, 1, 1};
        engine::Application::RunFrame(kFrame);
    }
    for (HandTarget* x : {Left(h), Right(h)})
        EXPECT_LT(Vector3::Distance(x->hand.bone->transform->position(), x->transform()->position()), 0.005f);
}

// ---- invariance ----

TEST_F(ArmMovementsTest, RandomBoneAxesSolveArmsAndFingersAlike) {
    HumanoidControl* plain = Avatar({}, {-2, 0, 0});
    engine::TestAvatarOptions twisted;
    twisted.randomAxesSeed = 11;
    HumanoidControl* random = Avatar(twisted, {2, 0, 0});
    auto drive = [](HumanoidControl* h) {
        // Targets are set relative to each avatar's own root. The avatars stand 4 m apart, so
        // world positions would give them different poses.
        Vector3 root = h->transform()->position();
        Left(h)->transform()->SetPositionAndRotation(root + Vector3(-0.4f, 1.2f, 0.35f), Quaternion::Euler(20, 30, 10));
        Right(h)->transform()->SetPositionAndRotation(root + Vector3(0.9f, 1.6f, 0.4f), Quaternion::Euler(-10, -40, 0));
        for (HandTarget* x : {Left(h), Right(h)}) {
            x->hand.target->confidence = {1, 1, 1};
            x->SetFingerCurl(Kardel::Humanoid::Tracking::Finger::Index, 0.8f);
            x->SetFingerCurl(Kardel::Humanoid::Tracking::Finger::Thumb, 0.5f);
        }
    };
    for (int i = 0; i < 5; ++i) {
        drive(plain);
        drive(random);
        engine::Application::RunFrame(kFrame);
    }
    for (auto b :
         {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand,
          HumanBodyBones::LeftIndexDistal, HumanBodyBones::LeftThumbDistal, HumanBodyBones::RightLowerArm,
          HumanBodyBones::RightHand, HumanBodyBones::RightIndexIntermediate, HumanBodyBones::RightLittleDistal}) {
        // Positions are compared, not rotations: with other local axes the raw bone rotations
        // differ even when both arms look the same.
        Vector3 p = Bone(plain, b)->position() - plain->transform()->position();
        Vector3 r = Bone(random, b)->position() - random->transform()->position();
        EXPECT_LT(Vector3::Distance(p, r), 1e-3f) << engine::HumanBoneName(b);
    }
    EXPECT_NEAR(Left(plain)->fingers.index.curl(), Left(random)->fingers.index.curl(), 1e-3f);
}

} // namespace
} // namespace vqtest
