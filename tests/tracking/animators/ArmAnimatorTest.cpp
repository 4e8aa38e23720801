// The arm animator and predictor on the test avatar.
#include "tracking/animators/ArmAnimator.h"

#include <gtest/gtest.h>

#include "AnimatorTest.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "tracking/animators/ArmPredictor.h"

namespace vqtest {
namespace {

using namespace Kardel::Humanoid;
using engine::Quaternion;
using engine::Vector3;

// Adds a floor and an avatar that has run two frames, so the tests below can call Update on an
// animator directly, outside the frame loop.
class ArmAnimatorTest : public AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        Floor();
        h = Avatar();
        Frames(2);
    }
    // Gives null if the factory supplied some other kind of animator; the first test asserts
    // against that for both hands.
    ArmAnimator* animator(HandTarget* t) const { return dynamic_cast<ArmAnimator*>(t->armAnimator.get()); }

    HumanoidControl* h = nullptr;
};

TEST_F(ArmAnimatorTest, StatusReadsTrackingEvenWhenDisabled) {
    for (HandTarget* t : {h->leftHandTarget.get(), h->rightHandTarget.get()}) {
        ASSERT_NE(animator(t), nullptr);
        ASSERT_NE(dynamic_cast<ArmPredictor*>(t->armPredictor.get()), nullptr);
        t->armAnimator->enabled = false;
        // Asks for the opposite of the expected value, so the check below shows that the setter
        // cannot change what status reports.
        t->armAnimator->SetStatus(Kardel::Tracker::Status::Unavailable);
        EXPECT_EQ(t->armAnimator->status(), Kardel::Tracker::Status::Tracking);
        EXPECT_EQ(t->armPredictor->status(), Kardel::Tracker::Status::Tracking);
    }
}

// The forearm's rotation confidence and whether the hand should then take the forearm's rotation.
struct ForearmCase {
    float confidence;
    bool forearmRotation;
};
class ArmForearm : public ArmAnimatorTest, public ::testing::WithParamInterface<ForearmCase> {};

// The limit is exclusive: at exactly 0.2 the hand keeps its base rotation, at 0.21 it turns with
// the forearm.
TEST_P(ArmForearm, IdleRotationTakesTheForearmOnlyAbovePointTwo) {
    HandTarget* t = h->leftHandTarget.get();
    t->forearm.target->confidence.rotation = GetParam().confidence;
    animator(t)->Update();
    const Quaternion root = h->transform()->rotation();
    // Both candidate rotations are relative to the avatar root, so each is multiplied by the
    // root's rotation before it is compared with the world rotation.
    const Quaternion expected =
        GetParam().forearmRotation ? root * t->forearm.bone->targetRotation() : root * animator(t)->handBaseRotation;
    EXPECT_LT(Quaternion::Angle(t->transform()->rotation(), expected), 0.5f);
    // The idle hand is written with 0.2 for position and rotation in both cases, whichever
    // rotation was chosen.
    EXPECT_FLOAT_EQ(t->hand.target->confidence.position, 0.2f);
    EXPECT_FLOAT_EQ(t->hand.target->confidence.rotation, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Confidence, ArmForearm, ::testing::Values(ForearmCase{0.2f, false}, ForearmCase{0.21f, true}));

TEST_F(ArmAnimatorTest, HandsHangBesideTheBodyBelowTheShoulders) {
    HandTarget* l = h->leftHandTarget.get();
    HandTarget* r = h->rightHandTarget.get();
    animator(l)->Update();
    animator(r)->Update();
    const Vector3 shoulders =
        (l->upperArm.bone->transform->position() + r->upperArm.bone->transform->position()) * 0.5f;
    // The hand hangs 5 cm short of the full arm. With an upper arm of 0.3 and a forearm of 0.25 it
    // would be 0.5 below the shoulders.
    const float armLength = l->upperArm.bone->length + l->forearm.bone->length - 0.05f;
    // The avatar stands unrotated, so its left side is towards negative x.
    EXPECT_LT(l->transform()->position().x, shoulders.x);
    EXPECT_GT(r->transform()->position().x, shoulders.x);
    EXPECT_NEAR(l->transform()->position().y, shoulders.y - armLength, 1e-3f);
}

// The hanging width normally depends on the upper legs. Taking away one of them is enough to fall
// back to a fixed 0.35 to the side, negative for the left hand.
TEST_F(ArmAnimatorTest, WithoutUpperLegsTheHandsHangPointThreeFiveOut) {
    h->leftFootTarget->upperLeg.bone->transform = nullptr;
    HandTarget* l = h->leftHandTarget.get();
    HandTarget* r = h->rightHandTarget.get();
    const Vector3 shoulders =
        (l->upperArm.bone->transform->position() + r->upperArm.bone->transform->position()) * 0.5f;
    // An identity rotation keeps the sideways axis on world x, so the offset can be read from one
    // coordinate.
    const Vector3 p = animator(l)->IdleHandPosition(Quaternion::identity);
    EXPECT_NEAR(p.x - shoulders.x, -0.35f, 1e-4f);
}

// The shoulder centre needs both upper arms. With the right one missing, the left hand measures
// its drop from the neck instead, with the same arm length.
TEST_F(ArmAnimatorTest, WithoutTheOtherUpperArmTheHandsHangFromTheNeck) {
    HandTarget* l = h->leftHandTarget.get();
    h->rightHandTarget->upperArm.bone->transform = nullptr;
    const Vector3 neck = h->headTarget->neck.target->transform->position();
    const Vector3 p = animator(l)->IdleHandPosition(Quaternion::identity);
    const float armLength = l->upperArm.bone->length + l->forearm.bone->length - 0.05f;
    EXPECT_NEAR(p.y, neck.y - armLength, 1e-4f);
}

TEST_F(ArmAnimatorTest, AnimationControllerOrDisabledLeavesTheHand) {
    HandTarget* t = h->leftHandTarget.get();
    t->transform()->SetPosition({3, 3, 3});
    // Differs from the 0.2 that a running idle update writes, so any write to the hand would show.
    t->hand.target->confidence.position = 0.9f;
    t->armAnimator->enabled = false;
    t->armAnimator->Update();
    EXPECT_EQ(t->transform()->position(), (Vector3{3, 3, 3}));
    t->armAnimator->enabled = true;
    // The controller has no states or clips; being assigned is enough to stop the arm animator,
    // though it is enabled again.
    h->targetsRig->SetRuntimeAnimatorController(std::make_shared<engine::AnimatorController>());
    t->armAnimator->Update();
    EXPECT_EQ(t->transform()->position(), (Vector3{3, 3, 3}));
    EXPECT_FLOAT_EQ(t->hand.target->confidence.position, 0.9f);
}

// Moves only the right foot and watches the left hand. Comparing two swings with each other
// cancels out the hand's resting position, which the test then need not know.
TEST_F(ArmAnimatorTest, SwingFollowsTheOppositeFoot) {
    HandTarget* l = h->leftHandTarget.get();
    ArmAnimator* a = animator(l);
    a->armSwing = true;
    engine::Transform* rf = h->rightFootTarget->transform();
    const Vector3 foot = rf->position();
    rf->SetPosition(foot + Vector3{0, 0, 0.3f});
    a->Update();
    const float forward = l->transform()->position().z;
    // Measured from the saved start and not from the last position, so the foot travels from +0.3
    // to -0.3 and the hand should cover the same 0.6.
    rf->SetPosition(foot + Vector3{0, 0, -0.3f});
    a->Update();
    const float back = l->transform()->position().z;
    EXPECT_NEAR(forward - back, 0.6f, 0.05f);
}

// The field is found on HandTarget, but the value lives in that hand's animator. Setting it on the
// left must reach the left animator, leave the right one alone and be read back through the same
// field.
TEST_F(ArmAnimatorTest, ArmSwingIsASceneSettingOfTheHandTarget) {
    HandTarget* l = h->leftHandTarget.get();
    const engine::FieldInfo* field = HandTarget::StaticType().FindField("armSwing");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->get(*l), engine::Value(false));
    ASSERT_TRUE(field->set(*l, engine::Value(true)));
    EXPECT_TRUE(animator(l)->armSwing);
    EXPECT_FALSE(animator(h->rightHandTarget.get())->armSwing);
    EXPECT_EQ(field->get(*l), engine::Value(true));
}

} // namespace
} // namespace vqtest
