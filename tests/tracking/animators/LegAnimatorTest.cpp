// The leg animator on the test avatar, stepped on a fixed clock.
#include "tracking/animators/LegAnimator.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

#include "AnimatorTest.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HipsTarget.h"

namespace vqtest {
namespace {

using namespace Kardel::Humanoid;
using engine::Quaternion;
using engine::Vector3;

// Runs three frames so that the animators have measured the feet, then fixes the ground by hand.
// After that the tests call Update on the two leg animators themselves; left and right are the
// same objects the foot targets own.
class LegAnimatorTest : public AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        engine::GameObject* floor = Floor();
        h = Avatar();
        Frames(3);
        // The animator's own steps below run outside frames, standing on the floor.
        h->ground = floor->transform();
        left = dynamic_cast<LegAnimator*>(h->leftFootTarget->legAnimator.get());
        right = dynamic_cast<LegAnimator*>(h->rightFootTarget->legAnimator.get());
    }
    // The spine (the centre of mass) that far ahead of the feet centre, level.
    void SpineAhead(float distance) {
        // Moves the spine bone only, and keeps its height. The distance runs along world z, the
        // way the unrotated avatar faces, so 0.3 means leaning forwards by 30 cm.
        engine::Transform* spine = h->hipsTarget->spine.bone->transform.get();
        const Vector3 mid = (h->leftFootTarget->foot.bone->transform->position() +
                             h->rightFootTarget->foot.bone->transform->position()) *
                            0.5f;
        spine->SetPosition({mid.x, spine->position().y, mid.z + distance});
    }
    // Left goes first. A foot that starts a step marks the other one to follow, so the order is
    // part of what the tests see.
    void Both() {
        left->Update();
        right->Update();
    }

    HumanoidControl* h = nullptr;
    LegAnimator* left = nullptr;
    LegAnimator* right = nullptr;
};

TEST_F(LegAnimatorTest, EachFootHasALegAnimatorMeasuredAtStart) {
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_GT(left->footSeparation, 0.05f);
    // Both legs have to agree on the separation, as each places its foot by it on its own side of
    // the body.
    EXPECT_FLOAT_EQ(left->footSeparation, right->footSeparation);
    EXPECT_TRUE(h->ground);
}

// A progress value f and the indexes of the key frames expected around it.
struct PairCase {
    float f;
    int prev, next;
};
class LegKeyFrames : public LegAnimatorTest, public ::testing::WithParamInterface<PairCase> {};

// On the border between two pairs the later one is taken: 0.5 ends pair 4-5 and begins 5-6, and
// the answer is 5-6. A progress of 1.0 has no later pair and stays with 9-10.
TEST_P(LegKeyFrames, LastMatchingPairWins) {
    // Neither -1 is a valid index, so both results must have been written.
    int prev = -1, next = -1;
    left->FindKeyFrames(GetParam().f, prev, next);
    EXPECT_EQ(prev, GetParam().prev);
    EXPECT_EQ(next, GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Progress, LegKeyFrames,
                         ::testing::Values(PairCase{0.0f, 0, 1}, PairCase{0.05f, 0, 1}, PairCase{0.5f, 5, 6},
                                           PairCase{0.55f, 5, 6}, PairCase{1.0f, 9, 10}));

// The yaw of the hips and which foot, if any, should start to step.
struct TurnCase {
    float hipsYaw;
    bool leftSteps;
    bool rightSteps;
};
class LegTurn : public LegAnimatorTest, public ::testing::WithParamInterface<TurnCase> {};

// The limit is 45 degrees between hips and feet. At 44.9 either way nothing moves; 45.5 starts the
// right foot and -45.5 the left.
TEST_P(LegTurn, FortyFiveDegreesStartsTheFootOnTheOtherSide) {
    h->hipsTarget->transform()->SetRotation(Quaternion::Euler(0, GetParam().hipsYaw, 0));
    h->leftFootTarget->transform()->SetRotation(Quaternion::identity);
    h->rightFootTarget->transform()->SetRotation(Quaternion::identity);
    // The remembered orientations are reset with the feet, since a planted foot is held at what
    // the animator remembers.
    left->lastOrientation = right->lastOrientation = Quaternion::identity;
    Both();
    EXPECT_EQ(left->isMoving, GetParam().leftSteps);
    EXPECT_EQ(right->isMoving, GetParam().rightSteps);
    if (GetParam().leftSteps) {
        // The other foot is only marked to follow; it does not start in the same round.
        EXPECT_TRUE(right->follow);
    }
}

INSTANTIATE_TEST_SUITE_P(Yaw, LegTurn,
                         ::testing::Values(TurnCase{-44.9f, false, false}, TurnCase{-45.5f, true, false},
                                           TurnCase{44.9f, false, false}, TurnCase{45.5f, false, true}));

// How far the body is ahead of the feet, whether there is ground, and whether a step should begin.
struct MoveCase {
    float ahead;
    bool onGround;
    bool steps;
};
class LegMove : public LegAnimatorTest, public ::testing::WithParamInterface<MoveCase> {};

// The trigger lies between 0.099 and 0.101. The third case uses the larger distance without
// ground, so only the missing ground can hold the foot back.
TEST_P(LegMove, BodyAwayFromTheFeetStartsAStepOnGroundOnly) {
    SpineAhead(GetParam().ahead);
    if (!GetParam().onGround) h->ground = nullptr;
    left->Update();
    EXPECT_EQ(left->isMoving, GetParam().steps);
    if (GetParam().steps) {
        EXPECT_TRUE(left->movedLast);
        // A whole step takes half a second, so one frame of 1/60 s is 2/60 of the progress, about
        // 0.033.
        EXPECT_TRUE(right->follow);
        // The frame step saw progress 0; the advance after it has begun.
        EXPECT_FLOAT_EQ(left->f, 2.0f * kAnimatorFrame);
    }
}

// A state that plays a clip stops the feet; a controller whose state plays nothing does not.
class LegClip : public LegAnimatorTest, public ::testing::WithParamInterface<bool> {};

// The same controller is used with and without a clip name. Only the clip count changes, so an
// assigned controller alone does not stop the legs, unlike the arms and the head.
TEST_P(LegClip, APlayingClipStopsTheStep) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Walk", GetParam() ? "walk" : "");
    h->targetsRig->SetRuntimeAnimatorController(controller);
    ASSERT_EQ(h->targetsRig->GetCurrentAnimatorClipInfoCount(0), GetParam() ? 1 : 0);
    const Vector3 before = h->leftFootTarget->transform()->position();
    // Three times the distance that starts a step, so nothing but the clip can keep the foot
    // still.
    SpineAhead(0.3f);
    left->Update();
    EXPECT_EQ(left->isMoving, !GetParam());
    if (GetParam()) {
        EXPECT_EQ(h->leftFootTarget->transform()->position(), before);
    }
}

// The lambda gives the two cases readable names in place of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Controller, LegClip, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Clip" : "NoClip"; });

INSTANTIATE_TEST_SUITE_P(Distance, LegMove,
                         ::testing::Values(MoveCase{0.099f, true, false}, MoveCase{0.101f, true, true},
                                           MoveCase{0.101f, false, false}));

TEST_F(LegAnimatorTest, AStepLastsHalfASecondAndLandsOnTheNextPrint) {
    SpineAhead(0.3f);
    left->Update();
    ASSERT_TRUE(left->isMoving);
    // Starts at 1 because the Update that began the step has already advanced it; the limit of 100
    // ends the loop if the foot never lands.
    int frames = 1;
    float highest = 0.0f;
    while (left->isMoving && frames < 100) {
        left->Update();
        highest = std::max(highest, h->leftFootTarget->transform()->position().y);
        ++frames;
    }
    // 30 frames of progress at 1/60 s (one more for rounding), the landing in the next.
    EXPECT_GE(frames, 31);
    EXPECT_LE(frames, 32);
    EXPECT_GT(highest, 0.1f);
    const Vector3 print = left->NextFootPrint();
    EXPECT_NEAR(left->lastPosition.z, print.z, 0.05f);
    // The floor's top is at 0, so a landed foot rests at the thickness of its sole.
    EXPECT_NEAR(left->lastPosition.y, h->leftFootTarget->soleThicknessFoot, 0.02f);
    // The other foot follows.
    right->Update();
    // The right foot was marked when the left one started and takes its own step once the left is
    // down.
    EXPECT_TRUE(right->isMoving);
}

// Too long a way for a step: the foot is put down in its new place within one Update, and neither
// moving nor following is left set.
TEST_F(LegAnimatorTest, AJumpOverOneMetreResetsTheFootBesideTheBody) {
    h->transform()->SetPosition(h->transform()->position() + Vector3{0, 0, 1.5f});
    left->Update();
    EXPECT_FALSE(left->isMoving);
    EXPECT_FALSE(left->follow);
    const Vector3 root = h->transform()->position();
    const Vector3 com = left->CenterOfMass();
    // Side and depth come from the centre of mass, the height from the avatar root. Subtracting
    // the separation puts the left foot on the left.
    const Vector3 expected = Vector3{com.x - left->footSeparation, root.y, com.z};
    EXPECT_LT(Vector3::Distance(h->leftFootTarget->transform()->position(), expected), 1e-3f);
}

TEST_F(LegAnimatorTest, InTheAirTheFeetHangAtLegLengthPitchedThirty) {
    h->ground = nullptr;
    left->Update();
    FootTarget* t = h->leftFootTarget.get();
    engine::Transform* hips = h->hipsTarget->transform();
    const float legLength = t->upperLeg.bone->length + t->lowerLeg.bone->length;
    // The offset is turned by the hips, so the feet hang along the body and not straight down in
    // the world when the hips tilt.
    const Vector3 expected = hips->position() + hips->rotation() * Vector3{-left->footSeparation, -legLength, 0};
    EXPECT_LT(Vector3::Distance(t->transform()->position(), expected), 1e-3f);
    // Only the heading of the hips is used, with the 30 degrees applied around the foot's own
    // right axis after it. In the other order the pitch would stay on the world's x axis whatever
    // way the avatar faces.
    const Quaternion pitch =
        Quaternion::AngleAxis(hips->eulerAngles().y, Vector3::up) * Quaternion::AngleAxis(30.0f, Vector3::right);
    EXPECT_LT(Quaternion::Angle(t->transform()->rotation(), pitch), 0.1f);

    // Ground again (a floor made after the avatar, or a landing): the hanging
    // foot goes down onto its print at once, flat, and stays there.
    h->ground = engine::GameObject::Find("Floor")->transform();
    left->Update();
    const Vector3 print = left->NextFootPrint();
    EXPECT_LT(Vector3::Distance(t->transform()->position(), print), 1e-3f);
    EXPECT_NEAR(t->transform()->position().y, t->soleThicknessFoot, 0.02f);
    EXPECT_LT(Quaternion::Angle(t->transform()->rotation(), Quaternion::LookRotation(hips->forward(), h->up())), 0.1f);
    // The second Update shows that the landing left no step pending and that the print is a
    // resting place.
    left->Update();
    EXPECT_LT(Vector3::Distance(t->transform()->position(), print), 1e-3f);
    EXPECT_FALSE(left->isMoving);
}

// The step (0.01, 0, 0.01) has a squared length of 0.0002, below the limit of 0.001, so its
// direction is not used and the foot's own facing takes its place.
TEST_F(LegAnimatorTest, ATinyStepLiftsInPlace) {
    // Below 0.001 squared: no length, only the lift along the foot's own facing.
    const Vector3 arc = left->ArcPosition({0.01f, 0, 0.01f}, 5, 6, 0.5f);
    const Vector3 expected =
        Quaternion::LookRotation(h->leftFootTarget->transform()->forward(), h->up()) * Vector3{0, 0.16f, 0};
    EXPECT_LT(Vector3::Distance(arc, expected), 1e-4f);
    // A real step scales the forward part but not the lift.
    const Vector3 full = left->ArcPosition({0, 0, 0.5f}, 5, 6, 0.5f);
    EXPECT_NEAR(full.y, 0.16f, 1e-4f);
    // 0.275 is 0.55 of the 0.5 step, while the lift is the same 0.16 as for the tiny step.
    EXPECT_NEAR(full.z, 0.275f, 1e-4f);
}

TEST_F(LegAnimatorTest, TheGuardKeepsTheLeftPrintFromCrossingTheRightFoot) {
    engine::Transform* rf = h->rightFootTarget->transform();
    // Must be taken before the right foot is moved, as the print without the guard is the base for
    // the comparison.
    const Vector3 unguarded = left->NextFootPrint();
    // The right foot far to the left of the body: the left print would cross it.
    rf->SetPosition(rf->position() + Vector3{-0.8f, 0, 0});
    const Vector3 q0 = rf->InverseTransformPoint(unguarded);
    // Checks the setup in the right foot's own space: a positive x means the left print lies to
    // the right of the right foot, so the guard has something to do.
    ASSERT_GT(q0.x, 0.1f);
    const Vector3 q = rf->InverseTransformPoint(left->NextFootPrint());
    EXPECT_NEAR(q.x, q0.x, 1e-4f);
    // The guard moves the print 0.2 forwards along the right foot and leaves it alone sideways, so
    // the foot passes in front.
    EXPECT_NEAR(q.z, q0.z + 0.2f, 1e-4f);
}

// At 1 m/s one frame carries the foot 1/60 m, about 1.7 cm; at 60 degrees per second it turns 1
// degree. Both are measured from the remembered pose, which is copied before Update changes it.
TEST_F(LegAnimatorTest, APlantedFootRidesAMovingGround) {
    h->groundVelocity = {1, 0, 0};
    h->groundAngularVelocity = 60.0f;
    const Vector3 before = left->lastPosition;
    const Quaternion rotation = left->lastOrientation;
    left->Update();
    EXPECT_NEAR(h->leftFootTarget->transform()->position().x - before.x, kAnimatorFrame, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(h->leftFootTarget->transform()->rotation(), rotation), 1.0f, 0.01f);
}

// Tries the two switches one after the other, the avatar's and the leg's own. The first is turned
// on again before the second is used, so each has to stop the update by itself.
TEST_F(LegAnimatorTest, DisabledLeavesTheFootAndItsConfidences) {
    FootTarget* t = h->leftFootTarget.get();
    t->transform()->SetPosition({4, 4, 4});
    t->foot.target->confidence = {};
    h->animatorEnabled = false;
    left->Update();
    h->animatorEnabled = true;
    left->enabled = false;
    left->Update();
    EXPECT_EQ(t->transform()->position(), (Vector3{4, 4, 4}));
    EXPECT_FLOAT_EQ(t->foot.target->confidence.position, 0.0f);
}

} // namespace
} // namespace vqtest
