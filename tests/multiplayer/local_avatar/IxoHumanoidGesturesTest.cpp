// Tracked hands: the detected pose read as a hand state, and the joystick
// switches that limit a hand's poses.
#include "multiplayer/local_avatar/IxoHumanoidGestures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "../support/LocalAvatarRig.h"
#include "avatar/dev/AvatarModels.h"
#include "avatar/targets/HandTarget.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "multiplayer/local_avatar/HumanoidGestures.h"
#include "support/WorldTest.h"

namespace {

using HandState = IHumanoidGestures::HandState;
using Pose = HumanoidGestures::Pose;
using Kardel::Dev::AvatarModels;

// Keeps the mixer's order and any duplicates, so comparing two results checks order as well as
// content. An entry without a pose becomes "(none)" rather than being skipped, which keeps the
// result as long as the mixer's list.
std::vector<std::string> PoseNames(const Kardel::Humanoid::PoseMixer& mixer) {
    std::vector<std::string> names;
    for (const auto& m : mixer.mixedPoses) names.push_back(m.pose ? m.pose->name : "(none)");
    return names;
}

// Gives each test a fresh rig with a gesture reader on both hands, and collects log lines so tests
// can assert on them.
class HandStateTest : public vqtest::WorldTest {
protected:
    // Order matters: the readers can only be looked up after AddTo has run, and the right mixer's
    // list is copied before a test narrows it. The log sink goes in last, so lines logged during
    // setup are not collected.
    void SetUp() override {
        WorldTest::SetUp();
        prefs.emplace("hand-state");
        rig.emplace();
        gestures = HumanoidGestures::AddTo(rig->humanoid->gameObject(), *rig->registry);
        left = rig->humanoid->leftHandTarget->gameObject()->GetComponent<IxoHumanoidGestures>();
        right = rig->humanoid->rightHandTarget->gameObject()->GetComponent<IxoHumanoidGestures>();
        wired = rig->humanoid->rightHandTarget->poseMixer_.mixedPoses;
        old_ = engine::Debug::SetSink([this](engine::LogType, std::string_view m) { logs.emplace_back(m); });
    }
    // The sink captures this fixture, so the earlier one is put back before anything is torn down.
    // The rig then goes before the base world, and the preferences folder outlives both.
    void TearDown() override {
        engine::Debug::SetSink(old_);
        rig.reset();
        WorldTest::TearDown();
        prefs.reset();
    }
    // The right hand's mixer holds only that pose, so the frame loop's
    // detection (which scores every entry against the avatar's bones) finds it.
    void DetectRight(Pose pose) {
        auto& mixer = rig->humanoid->rightHandTarget->poseMixer_;
        // Taken from the saved list, not the mixer, because an earlier call may have cut the mixer
        // down to one entry. After DetectRight(HAND_POINTING), a call with HAND_CLOSED still finds
        // its pose here.
        Kardel::Humanoid::MixedPose only = wired[static_cast<size_t>(pose)];
        mixer.mixedPoses = {only};
        // From here the log covers only this call's two frames.
        logs.clear();
        for (int i = 0; i < 2; ++i) engine::Application::RunFrame(1.0f / 60);
    }
    bool Logged(const std::string& line) const {
        for (const auto& l : logs)
            if (l == line) return true;
        return false;
    }

    std::optional<mptest::TempPrefsFolder> prefs;
    std::optional<mptest::LocalAvatarRig> rig;
    HumanoidGestures* gestures = nullptr;
    IxoHumanoidGestures* left = nullptr;
    IxoHumanoidGestures* right = nullptr;
    std::vector<std::string> logs;
    // The right hand's full pose list as set up, indexed by the numeric value of Pose.
    std::vector<Kardel::Humanoid::MixedPose> wired;

private:
    engine::Debug::Sink old_;
};

TEST_F(HandStateTest, BothHandsGetAReaderWiredToTheirOwnMixer) {
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->handTarget.get(), rig->humanoid->rightHandTarget.get());
    EXPECT_EQ(right->currentHandState(), HandState::NONE);
    EXPECT_EQ(gestures->currentHandState(), HandState::NONE);
}

// The name becomes the test's suffix, so it must be unique among the rows and use only characters
// GoogleTest accepts.
struct DetectionRow {
    const char* name;
    Pose shown;
    HandState expected;
};

class DetectionTest : public HandStateTest, public ::testing::WithParamInterface<DetectionRow> {};

TEST_P(DetectionTest, TheDetectedPoseBecomesTheHandState) {
    const DetectionRow& row = GetParam();
    DetectRight(row.shown);
    // Checks detection itself first, so a wrong pose stops the test here instead of showing up as
    // a wrong state mapping below.
    ASSERT_EQ(rig->humanoid->rightHandTarget->poseMixer_.detectedPose->name,
              AvatarModels::kHandPoses[static_cast<int>(row.shown)]);
    EXPECT_EQ(right->currentHandState(), row.expected);
    EXPECT_EQ(gestures->currentHandState(), row.expected) << "forwarded from the right hand";
    EXPECT_TRUE(Logged(std::string("Current Pose = ") + IxoHumanoidGestures::HandStateName(row.expected)));
    EXPECT_EQ(right->currentPose->name, AvatarModels::kHandPoses[static_cast<int>(row.shown)]);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, DetectionTest,
    ::testing::Values(DetectionRow{"Closed", Pose::HAND_CLOSED, HandState::HAND_CLOSED},
                      DetectionRow{"Pointing", Pose::HAND_POINTING, HandState::POINTING},
                      // A female body's hand comes closest to its own poses.
                      DetectionRow{"FemaleClosed", Pose::HAND_CLOSED_FEMALE, HandState::HAND_CLOSED},
                      DetectionRow{"FemalePointing", Pose::HAND_POINTING_FEMALE, HandState::POINTING}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandStateTest, AChangeIsLoggedOnceAndTheEarlierPoseKept) {
    DetectRight(Pose::HAND_POINTING);
    DetectRight(Pose::HAND_CLOSED);
    EXPECT_EQ(right->previousPose->name, "HandPointing");
    // The second DetectRight cleared the log and ran two frames, so a count of one means the
    // change was logged and the unchanged frame added nothing.
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Current Pose = HAND_CLOSED"), 1);
    EXPECT_EQ(left->currentHandState(), HandState::HAND_OPEN) << "each hand answers for itself";
}

// The switch is a toggle: one call cuts the hand's list to two poses, the next restores it. The
// names are compared in order, so a restored list in a different order would fail.
TEST_F(HandStateTest, TheJoystickSwitchLimitsTheHandAndGivesItsListBack) {
    const auto wiredNames = PoseNames(rig->humanoid->leftHandTarget->poseMixer_);
    ASSERT_EQ(wiredNames.size(), AvatarModels::kHandPoses.size());

    // Sent by name to the hand's object, so this also checks that the reader answers the message;
    // the second toggle calls the method directly.
    rig->humanoid->leftHandTarget->gameObject()->SendMessage("SetLeftHandJoystickActive");
    EXPECT_TRUE(Ixo_OvrInputUtility::isLeftHandJoystickActive);
    EXPECT_EQ(PoseNames(rig->humanoid->leftHandTarget->poseMixer_),
              (std::vector<std::string>{"HandClosed", "HandOpen"}));
    EXPECT_EQ(PoseNames(rig->humanoid->rightHandTarget->poseMixer_), wiredNames) << "only the switched hand";

    left->SetLeftHandJoystickActive();
    EXPECT_FALSE(Ixo_OvrInputUtility::isLeftHandJoystickActive);
    EXPECT_EQ(PoseNames(rig->humanoid->leftHandTarget->poseMixer_), wiredNames) << "every wiredNames entry is back";

    right->SetRightHandJoystickActive();
    EXPECT_TRUE(Ixo_OvrInputUtility::isRightHandJoystickActive);
    EXPECT_EQ(PoseNames(rig->humanoid->rightHandTarget->poseMixer_),
              (std::vector<std::string>{"HandClosed", "HandOpen"}));
    // Still false from the second left toggle, so switching the right hand leaves the left flag
    // alone.
    EXPECT_FALSE(Ixo_OvrInputUtility::isLeftHandJoystickActive);
}

} // namespace
