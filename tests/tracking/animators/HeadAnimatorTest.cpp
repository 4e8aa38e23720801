// The head animator and predictor on the test avatar.
#include "tracking/animators/HeadAnimator.h"

#include <cmath>
#include <gtest/gtest.h>

#include "AnimatorTest.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/core/Time.h"
#include "tracking/animators/HeadPredictor.h"

namespace vqtest {
namespace {

using namespace Kardel::Humanoid;
using engine::Quaternion;
using engine::Vector3;

// Keeps plain pointers to the avatar and its head, valid while the world holds them. The neck and
// headT helpers return the target transforms that the animators write, not the bones of the model.
class HeadAnimatorTest : public AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        Floor();
        h = Avatar();
        Frames(2);
        head = h->headTarget.get();
    }
    HeadAnimator* animator() const { return dynamic_cast<HeadAnimator*>(head->headAnimator.get()); }
    HeadPredictor* predictor() const { return dynamic_cast<HeadPredictor*>(head->headPredictor.get()); }
    engine::Transform* neck() const { return head->neck.target->transform.get(); }
    engine::Transform* headT() const { return head->head.target->transform.get(); }

    HumanoidControl* h = nullptr;
    HeadTarget* head = nullptr;
};

TEST_F(HeadAnimatorTest, FactoriesGiveTheAnimatorsToTheHead) {
    EXPECT_NE(animator(), nullptr);
    EXPECT_NE(predictor(), nullptr);
    // The generic accessor has to return the very object the factory made, not a second one.
    EXPECT_EQ(head->animator(), head->headAnimator.get());
}

// A neck rotation confidence and whether the neck should then be worked out from the head.
struct TrustCase {
    float neckRotationConfidence;
    bool derived;
};
class HeadAnimatorTrust : public HeadAnimatorTest, public ::testing::WithParamInterface<TrustCase> {};

// The limit is inclusive: 0.25 still derives the neck, 0.26 leaves it where it was.
TEST_P(HeadAnimatorTrust, DerivesTheNeckOnlyWhenNotTrusted) {
    // The head is moved and turned away from the rest pose, so a derived neck ends up clearly
    // apart from an untouched one.
    const Vector3 headAt = headT()->position() + Vector3{0.3f, 0.1f, 0.2f};
    const Quaternion turned = Quaternion::Euler(0, 40, 10);
    headT()->SetPositionAndRotation(headAt, turned);
    const Vector3 neckBefore = neck()->position();
    head->neck.target->confidence.rotation = GetParam().neckRotationConfidence;
    head->neck.target->confidence.position = 0.7f;
    animator()->Update();
    if (GetParam().derived) {
        // The neck lies one neck length below the head along the head's own up axis. With an
        // unturned head that is straight down; the 10 degree roll used here shifts it sideways as
        // well.
        const Vector3 expected = headAt - (turned * Vector3::up) * head->neck.bone->length;
        EXPECT_LT(Vector3::Distance(neck()->position(), expected), 1e-4f);
        EXPECT_LT(Quaternion::Angle(neck()->rotation(), turned), 0.05f);
    } else {
        EXPECT_LT(Vector3::Distance(neck()->position(), neckBefore), 1e-5f);
    }
    // Holds in both branches: moving the neck must not carry the head along.
    EXPECT_LT(Vector3::Distance(headT()->position(), headAt), 1e-4f);
    // No confidence changes.
    EXPECT_FLOAT_EQ(head->neck.target->confidence.rotation, GetParam().neckRotationConfidence);
    EXPECT_FLOAT_EQ(head->neck.target->confidence.position, 0.7f);
}

INSTANTIATE_TEST_SUITE_P(Confidence, HeadAnimatorTrust,
                         ::testing::Values(TrustCase{0.25f, true}, TrustCase{0.26f, false}, TrustCase{0.0f, true}));

TEST_F(HeadAnimatorTest, AnyAnimationControllerStopsTheHeadAnimator) {
    // An empty controller is enough, with no clip needed. The zero confidence set below would
    // otherwise make the neck follow the moved head.
    h->targetsRig->SetRuntimeAnimatorController(std::make_shared<engine::AnimatorController>());
    headT()->SetPosition(headT()->position() + Vector3{0.5f, 0, 0});
    const Vector3 neckBefore = neck()->position();
    head->neck.target->confidence.rotation = 0.0f;
    animator()->Update();
    EXPECT_LT(Vector3::Distance(neck()->position(), neckBefore), 1e-5f);
}

// With both targets in one spot there is no direction between them to go by, so the neck has to be
// placed from the rotation alone.
TEST_F(HeadAnimatorTest, CoincidentNeckAndHeadPutTheNeckOneLengthDown) {
    const Vector3 at = headT()->position();
    const Quaternion r = Quaternion::Euler(20, 0, 0);
    neck()->SetPositionAndRotation(at, r);
    headT()->SetPositionAndRotation(at, r);
    HeadAnimator::UpdateNeckTargetFromHead(head);
    EXPECT_LT(Vector3::Distance(neck()->position(), at - (r * Vector3::up) * head->neck.bone->length), 1e-4f);
    EXPECT_LT(Vector3::Distance(headT()->position(), at), 1e-4f);
}

TEST_F(HeadAnimatorTest, PredictorDoesNothingInAFrameWithoutTime) {
    HeadPredictor* p = predictor();
    // The velocity and position are markers that no measurement in this scene would produce, and
    // the 0.9 confidences keep low confidence from being the reason that nothing happens. Velocity
    // is distance over time, so a frame of length 0 cannot give one.
    p->positionalVelocity = {1, 0, 0};
    p->lastPosition = {5, 5, 5};
    head->neck.target->confidence.rotation = 0.9f;
    head->neck.target->confidence.position = 0.9f;
    engine::Application::RunFrame(0.0f);
    // A frame of time 0 measures nothing and moves nothing.
    EXPECT_EQ(p->lastPosition, (Vector3{5, 5, 5}));
    EXPECT_EQ(p->positionalVelocity, (Vector3{1, 0, 0}));
}

TEST_F(HeadAnimatorTest, PredictorMovesNothingAtRotationConfidencePointOne) {
    HeadPredictor* p = predictor();
    p->positionalVelocity = {1, 0, 0};
    p->rotationalVelocity = Quaternion::Euler(0, 90, 0);
    p->lastPosition = {};
    p->lastOrientation = {0, 0, 0, 0};
    // The limit itself still counts as too low. The large velocities above would move the neck
    // visibly if prediction ran, and full position confidence does not make up for it.
    head->neck.target->confidence.rotation = 0.1f;
    head->neck.target->confidence.position = 1.0f;
    const Vector3 before = neck()->position();
    p->Update();
    EXPECT_LT(Vector3::Distance(neck()->position(), before), 1e-6f);
    EXPECT_FLOAT_EQ(head->neck.target->confidence.position, 1.0f);
}

TEST_F(HeadAnimatorTest, PredictorExtrapolatesWithPositionConfidenceZero) {
    HeadPredictor* p = predictor();
    // A velocity needs two samples; without this call the next Update would have no earlier
    // position to compare with.
    p->Update(); // records the first sample
    p->positionalVelocity = {};
    head->neck.target->confidence.rotation = 0.9f;
    head->neck.target->confidence.position = 0.0f;
    // The neck bone moves 1 cm in one frame.
    h->transform()->SetPosition(h->transform()->position() + Vector3{0.01f, 0, 0});
    // Read after the avatar was shifted, so the 1 cm carried over from the root is not taken for
    // prediction. Only what Update itself adds counts.
    const Vector3 before = neck()->position();
    p->Update();
    EXPECT_GT(neck()->position().x, before.x);
    // The confidence goes down with each predicted frame and is not stopped at zero.
    EXPECT_LT(head->neck.target->confidence.position, 0.0f);
    // Rotation confidence falls by the frame time: at 1/60 s, from 0.9 to about 0.883.
    EXPECT_NEAR(head->neck.target->confidence.rotation, 0.9f - engine::Time::deltaTime(), 1e-5f);
}

TEST_F(HeadAnimatorTest, SteadyMotionSettlesAtOneEleventh) {
    HeadPredictor* p = predictor();
    // The frame time left by the last frame of SetUp; it stays the same because the loop below
    // calls Update without running frames.
    const float dt = engine::Time::deltaTime();
    ASSERT_GT(dt, 0.0f);
    // The avatar moves at 1 m/s for 200 steps, a little over 3 s, which is long enough to settle.
    for (int i = 0; i < 200; ++i) {
        h->transform()->SetPosition(h->transform()->position() + Vector3{dt * 1.0f, 0, 0});
        // Set again on every pass so that no prediction moves the neck while the velocity is still
        // being measured.
        head->neck.target->confidence.rotation = 0.0f; // measure only
        p->Update();
    }
    // The smoothed velocity ends near 0.091 for a true speed of 1, so it must not be read as the
    // real speed.
    EXPECT_NEAR(p->positionalVelocity.x, 1.0f / 11.0f, 1e-3f);
}

} // namespace
} // namespace vqtest
