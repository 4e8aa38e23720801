/*
 * Drives an avatar's calibration with a tracker that logs the requests it gets, and checks which
 * of three things changes: the tracker's adjustments, the scale of the real-world transform or the
 * scale of the avatar rig. The fixture builds the avatar, installs the recording tracker and
 * collects warnings. The tests then place the neck and head targets by hand and call either the
 * full calibration or one of its steps. None of them advances a frame itself, so they check the
 * direct result of those calls.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "avatar/dev/ScriptedTracker.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel::Humanoid;
using engine::GameObject;
using engine::Vector3;
using Scaling = HumanoidControl::ScalingType;
using Start = HumanoidControl::StartPosition;

// Records what calibration asks of a tracker.
class RecordingTracker : public Kardel::Dev::ScriptedTracker {
public:
    // Does not call the base class, so a log entry is the sole effect and nothing in the scene
    // moves.
    void Calibrate() override { calls.push_back("Calibrate"); }
    void AdjustTracking(const Vector3& t, const engine::Quaternion&) override {
        // Both lists grow together here, so adjustments[i] belongs to the i-th "Adjust" in calls.
        // The rotation is not recorded.
        calls.push_back("Adjust");
        adjustments.push_back(t);
    }
    std::vector<std::string> calls;
    std::vector<Vector3> adjustments;
};

class CalibrationTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameObject* root = GameObject::Create("Avatar");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model, {});
        h = root->AddComponent<HumanoidControl>();
        tracker = std::make_shared<RecordingTracker>();
        h->SetEngineTracker(tracker);
        // Drops whatever installing the tracker logged, so the expected call lists start with the
        // calibration itself. The adjustments are not cleared: tests that expect exactly one rely
        // on the installation having made none.
        tracker->calls.clear();
        // The sink captures this fixture and must be taken out again before the fixture dies. It
        // goes in last, so warnings raised while the avatar is built do not count towards the
        // exact number checked below.
        old = engine::Debug::SetSink([this](engine::LogType type, std::string_view m) {
            if (type == engine::LogType::Warning) warnings.emplace_back(m);
        });
    }
    void TearDown() override {
        // Comes before the base class tears the world down, so messages from that point on no
        // longer reach this fixture.
        engine::Debug::SetSink(old);
        WorldTest::TearDown();
    }
    // The player's neck, reliably tracked, at that position.
    void Neck(const Vector3& p, float confidence = 0.99f) {
        // Written straight to the neck target, in world space. The default confidence of 0.99 lies
        // well above the 0.2 limit that one test probes.
        h->headTarget->neck.target->transform->SetPosition(p);
        h->headTarget->neck.target->confidence.position = confidence;
    }
    float RigScale() const { return h->avatarRig->transform()->localScale().x; }

    HumanoidControl* h = nullptr;
    std::shared_ptr<RecordingTracker> tracker;
    std::vector<std::string> warnings;
    engine::Debug::Sink old;
};

// One combination of settings with the exact, ordered list of tracker calls it must produce and
// the two scales it may change.
struct CalibrateCase {
    Scaling scaling;
    Start start;
    std::vector<std::string> calls;
    bool trackingScaled;
    bool avatarScaled;
};

class CalibrateTable : public CalibrationTest, public ::testing::WithParamInterface<CalibrateCase> {};

TEST_P(CalibrateTable, ScalingTypeAndStartPositionChooseTheSteps) {
    const CalibrateCase c = GetParam();
    h->scaling = c.scaling;
    h->startPosition = c.start;
    // Neck and head are off the origin sideways and at heights other than the test avatar's neck
    // height of about 1.5, so a step that shifts or scales has a visible difference to correct.
    Neck({0.3f, 1.3f, 0.2f});
    h->headTarget->transform()->SetPosition({0.3f, 1.4f, 0.2f});
    h->Calibrate();
    EXPECT_EQ(tracker->calls, c.calls);
    EXPECT_EQ(h->realWorld()->localScale() != Vector3::one, c.trackingScaled);
    EXPECT_EQ(RigScale() != 1.0f, c.avatarScaled);
}

// SetHeightToAvatar adds one adjustment and AvatarPosition adds another, so together they give
// "Calibrate", "Adjust", "Adjust". The two scaling types change a scale instead and, with
// PlayerPosition, ask the tracker for no adjustment.
INSTANTIATE_TEST_SUITE_P(
    Types, CalibrateTable,
    ::testing::Values(
        CalibrateCase{Scaling::None, Start::PlayerPosition, {"Calibrate"}, false, false},
        CalibrateCase{Scaling::None, Start::AvatarPosition, {"Calibrate", "Adjust"}, false, false},
        CalibrateCase{Scaling::SetHeightToAvatar, Start::PlayerPosition, {"Calibrate", "Adjust"}, false, false},
        CalibrateCase{
            Scaling::SetHeightToAvatar, Start::AvatarPosition, {"Calibrate", "Adjust", "Adjust"}, false, false},
        CalibrateCase{Scaling::ScaleTrackingToAvatar, Start::PlayerPosition, {"Calibrate"}, true, false},
        CalibrateCase{Scaling::ScaleAvatarToTracking, Start::PlayerPosition, {"Calibrate"}, false, true}));

TEST_F(CalibrationTest, StartPositionMovesTheTrackingSpaceOnlyHorizontally) {
    Neck({0.3f, 1.5f, 0.2f});
    h->SetStartPosition();
    ASSERT_EQ(tracker->adjustments.size(), 1u);
    // The avatar stands at the origin, so the shift is the root minus the neck with the height
    // left out: 0 - 0.3 and 0 - 0.2, while the neck's 1.5 has no effect.
    EXPECT_EQ(tracker->adjustments[0], (Vector3{-0.3f, 0, -0.2f}));
}

TEST_F(CalibrationTest, NeckConfidenceOfPointTwoIsUnreliable) {
    Neck({0, 1.2f, 0}, 0.21f);
    h->SetTrackingHeightToAvatar();
    ASSERT_EQ(tracker->adjustments.size(), 1u);
    // Just above the limit the neck target itself is measured. With an avatar neck at about 1.5,
    // the tracking space has to rise by about 0.3.
    EXPECT_NEAR(tracker->adjustments[0].y, h->avatarNeckHeight - 1.2f, 1e-4f);

    Neck({0, 1.2f, 0}, 0.2f);
    engine::Transform* head = h->headTarget->head.target->transform.get();
    // At exactly 0.2 the neck is no longer used, so the limit is exclusive. The neck height is
    // then estimated from the head target by going down the head's own up axis by the length of
    // the neck bone; a tilted head therefore lowers it by less than that length.
    const float fromHead = head->position().y - (head->rotation() * Vector3::up).y * h->headTarget->neck.bone->length;
    h->SetTrackingHeightToAvatar();
    ASSERT_EQ(tracker->adjustments.size(), 2u);
    EXPECT_NEAR(tracker->adjustments[1].y, h->avatarNeckHeight - fromHead, 1e-4f);
}

TEST_F(CalibrationTest, ScaleToHeightTakesTheNeckAtSevenEighths) {
    h->avatarNeckHeight = 1.5f;
    h->ScaleAvatarToHeight(1.75f);
    // 1.75 * 7/8 = 1.53125 for the neck, and 1.53125 / 1.5 = 1.0208.
    EXPECT_NEAR(RigScale(), 1.0208f, 1e-4f);
    // A height of zero leaves the previous scale in place instead of shrinking the rig to nothing.
    h->ScaleAvatarToHeight(0.0f);
    EXPECT_NEAR(RigScale(), 1.0208f, 1e-4f);
}

TEST_F(CalibrationTest, ScalingTwiceSetsTheScaleAndPlacesTheHandsUnscaled) {
    HandTarget* left = h->leftHandTarget.get();
    // Read before scaling, as the base for the distance expected at the end.
    const float length = left->forearm.bone->length;
    h->ScaleAvatar(2.0f);
    // The argument is the new scale, not a factor on the current one: the second call must leave
    // 2, not 4, and the hand twice the forearm length away, not four times.
    h->ScaleAvatar(2.0f);
    EXPECT_FLOAT_EQ(RigScale(), 2.0f);
    engine::Transform* hand = left->hand.bone->transform.get();
    engine::Transform* forearm = left->forearm.bone->transform.get();
    EXPECT_EQ(hand->localScale(), (Vector3{2, 2, 2}));
    EXPECT_NEAR(Vector3::Distance(hand->position(), forearm->position()), length * 2.0f, 1e-3f);
}

TEST_F(CalibrationTest, ZeroDivisorsSkipScalingWithAWarning) {
    // Both avatar scaling calls divide by this height, so zero must make them leave the rig at 1.
    h->avatarNeckHeight = 0.0f;
    h->ScaleAvatarToHeight(1.75f);
    h->ScaleAvatarToTracking();
    EXPECT_FLOAT_EQ(RigScale(), 1.0f);
    // Puts the head target level with the root, which makes the tracked height zero. The avatar's
    // neck height is restored next, so that zero is the one thing that can stop the tracking from
    // being scaled.
    h->headTarget->transform()->SetPosition(h->transform()->position());
    h->avatarNeckHeight = 1.5f;
    h->ScaleTrackingToAvatar();
    EXPECT_EQ(h->realWorld()->localScale(), Vector3::one);
    // Three skipped calls, three warnings in total.
    EXPECT_EQ(warnings.size(), 3u);
}

} // namespace
} // namespace vqtest
