/*
 * Checks a simulated headset runtime from both ends: tests put state into SimulatedHeadset and
 * read it back through entry points that NativeLibrary resolves by name, or call those entry
 * points and read what the simulator recorded. The function types come from HeadsetPlugin.h, so
 * each Resolve must pair a name with its matching type. Most tests share a fixture that opens the
 * default device and then the library. The last two open devices or libraries themselves, to cover
 * other runtime builds and failed lookups.
 */
#include "engine/xr/HeadsetPlugin.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/xr/NativeLibrary.h"
#include "engine/xr/SimulatedHeadset.h"

namespace engine {
namespace {

using namespace headset;

// GoogleTest builds a new fixture for each test, so every test starts with its own simulator. A
// fatal failure in SetUp skips the test body, which is why the bodies use lib without checking it
// for null.
class HeadsetPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.Open());
        lib = NativeLibrary::Open(kLibraryName);
        ASSERT_NE(lib, nullptr);
    }
    SimulatedHeadset sim;
    NativeLibrary* lib = nullptr;
};

TEST_F(HeadsetPluginTest, PoseStateComesBackByValueThroughTheLoadedLibrary) {
    PoseStatef pose{};
    pose.Pose.Orientation = {0, 0, 0, 1};
    pose.Pose.Position = {0.1f, 1.5f, -0.2f};
    pose.Time = 12.5;
    // The last flag is position tracking. It is off here, yet the pose still comes back with y =
    // 1.5, so a caller has to ask for the tracking flag separately and cannot infer it from the
    // pose.
    sim.SetNode(Head, true, true, false, pose);
    auto getPose = lib->Resolve<GetNodePoseStateFn>("ovrp_GetNodePoseState");
    auto present = lib->Resolve<GetNodePresentFn>("ovrp_GetNodePresent");
    auto posTracked = lib->Resolve<GetNodePositionTrackedFn>("ovrp_GetNodePositionTracked");
    ASSERT_TRUE(getPose && present && posTracked);
    PoseStatef got = getPose(kStepRender, Head);
    EXPECT_FLOAT_EQ(got.Pose.Position.y, 1.5f);
    EXPECT_DOUBLE_EQ(got.Time, 12.5);
    EXPECT_EQ(present(Head), True);
    EXPECT_EQ(posTracked(Head), False);
    EXPECT_EQ(present(HandLeft), False);
    // One lookup and one call give 1: the two are not added together.
    EXPECT_EQ(sim.CallCount("ovrp_GetNodePoseState"), 1);
}

TEST_F(HeadsetPluginTest, ControllerStateBothFormsAndOnlyTheMaskedControllers) {
    // The two controllers use different button bits (0x1 and 0x100), so a merged answer can be
    // told from either one alone.
    ControllerState4 right{};
    right.State.Buttons = 0x1;
    right.State.RThumbstick = {0.5f, -1.0f};
    right.RBatteryPercentRemaining = 80;
    sim.SetControllerState(0x2u, right);
    ControllerState4 left{};
    left.State.Buttons = 0x100;
    left.State.LIndexTrigger = 0.25f;
    sim.SetControllerState(0x1u, left);

    ControllerState4 four{};
    auto state4 = lib->Resolve<GetControllerState4Fn>("ovrp_GetControllerState4");
    // Mask 3 asks for both controllers and merges them into one state: buttons 0x1 | 0x100 =
    // 0x101, connected 1 | 2 = 3. The extra high bit in the request does not show up in
    // ConnectedControllers.
    EXPECT_EQ(state4(0x80000000u | 3u, &four), Success);
    EXPECT_EQ(four.State.Buttons, 0x101u);
    EXPECT_EQ(four.State.ConnectedControllers, 3u);
    EXPECT_EQ(four.RBatteryPercentRemaining, 80);
    // The same struct is passed again, so the call has to overwrite what the merged answer left
    // there, including the right thumbstick, which must read 0 for the left controller.
    state4(0x1u, &four);
    EXPECT_EQ(four.State.Buttons, 0x100u) << "the left controller does not read the right one's bits";
    EXPECT_FLOAT_EQ(four.State.LIndexTrigger, 0.25f);
    EXPECT_FLOAT_EQ(four.State.RThumbstick.y, 0.0f);
    state4(0x01000000u, &four);
    EXPECT_EQ(four.State.ConnectedControllers, 0u) << "no remote connected";
    // The older form returns the state by value and has no result code.
    ControllerState2 two = lib->Resolve<GetControllerState2Fn>("ovrp_GetControllerState2")(2u);
    EXPECT_FLOAT_EQ(two.RThumbstick.y, -1.0f);
    EXPECT_EQ(two.Buttons, 0x1u);
    sim.DisconnectController(0x2u);
    // Asking for both after the disconnect yields just the left controller's 0x100; the right
    // one's 0x1 is gone from the merge.
    state4(3u, &four);
    EXPECT_EQ(four.State.Buttons, 0x100u);
}

TEST_F(HeadsetPluginTest, RequestsAreRecordedAndRecentreIsReportedOnce) {
    lib->Resolve<SetControllerVibrationFn>("ovrp_SetControllerVibration")(2, 0.5f, 0.8f);
    lib->Resolve<RecenterTrackingOriginFn>("ovrp_RecenterTrackingOrigin")(kIgnoreAllRecenter);
    lib->Resolve<SetTrackingPositionEnabledFn>("ovrp_SetTrackingPositionEnabled")(False);
    auto vib = sim.Vibrations();
    ASSERT_EQ(vib.size(), 1u);
    EXPECT_EQ(vib[0].mask, 2u);
    EXPECT_FLOAT_EQ(vib[0].amplitude, 0.8f);
    EXPECT_EQ(sim.LastRecenterFlags(), kIgnoreAllRecenter);
    EXPECT_FALSE(sim.TrackingPositionEnabled());

    auto shouldRecenter = lib->Resolve<GetAppShouldRecenterFn>("ovrp_GetAppShouldRecenter");
    // The request is a latch that reading clears: the first query returns True and the second
    // False, so only one caller gets to see it.
    sim.RequestRecenter();
    EXPECT_EQ(shouldRecenter(), True);
    EXPECT_EQ(shouldRecenter(), False);
}

TEST_F(HeadsetPluginTest, VersionSkeletonAndHandState) {
    auto version = lib->Resolve<GetVersionFn>("ovrp_GetVersion");
    sim.SetVersion("1.16.0-beta");
    EXPECT_STREQ(version(), "1.16.0-beta");
    // A null version must come back as a null pointer and not as an empty string, hence the plain
    // pointer comparison below instead of a string one.
    sim.SetVersion(nullptr);
    EXPECT_EQ(version(), nullptr);

    auto getSkeleton = lib->Resolve<GetSkeletonFn>("ovrp_GetSkeleton");
    Skeleton skeleton{};
    EXPECT_EQ(getSkeleton(0, &skeleton), Failure) << "until the runtime has one";
    Skeleton set{};
    set.NumBones = 24;
    // Linking bone 5 to bone 4 shows that entries inside the bone array, and not just the count,
    // reach the caller.
    set.Bones[5].ParentBoneIndex = 4;
    sim.SetSkeleton(0, Success, set);
    EXPECT_EQ(getSkeleton(0, &skeleton), Success);
    EXPECT_EQ(skeleton.Bones[5].ParentBoneIndex, 4);

    HandStateInternal hand{};
    hand.Status = 1 | 2;
    hand.HandScale = 1.1f;
    sim.SetHandState(1, Success, hand);
    HandStateInternal got{};
    EXPECT_EQ(lib->Resolve<GetHandStateFn>("ovrp_GetHandState")(kStepRender, 1, &got), Success);
    EXPECT_FLOAT_EQ(got.HandScale, 1.1f);
    // State was set for hand 1 only; hand 0 still answers Failure, so each hand keeps its own
    // result.
    EXPECT_EQ(lib->Resolve<GetHandStateFn>("ovrp_GetHandState")(kStepRender, 0, &got), Failure);
}

// Runtimes built without some entry points, for callers to be tried on.
TEST(HeadsetRuntimeBuildsTest, LegacyAndBrokenLackTheirEntryPoints) {
    LogCapture log;
    SimulatedHeadset legacy;
    ASSERT_TRUE(legacy.Open("OVRPluginLegacy"));
    NativeLibrary* lib = NativeLibrary::Open("OVRPluginLegacy");
    ASSERT_NE(lib, nullptr);
    EXPECT_STREQ(lib->Resolve<GetVersionFn>("ovrp_GetVersion")(), "1.15.0-rel");
    // The older controller call exists in this build while ovrp_GetControllerState4 does not, so a
    // caller that finds the newer one null can fall back to it.
    EXPECT_NE(lib->Symbol("ovrp_GetControllerState2"), nullptr);
    EXPECT_NE(lib->Symbol("ovrp_GetNodePoseState"), nullptr);
    for (const char* missing : {"ovrp_GetControllerState4", "ovrp_GetSkeleton", "ovrp_GetHandState"})
        EXPECT_EQ(lib->Symbol(missing), nullptr) << missing;

    SimulatedHeadset broken;
    ASSERT_TRUE(broken.Open("OVRPluginBroken"));
    NativeLibrary* brokenLib = NativeLibrary::Open("OVRPluginBroken");
    EXPECT_EQ(brokenLib->Symbol("ovrp_GetNodePoseState"), nullptr);
    EXPECT_NE(brokenLib->Symbol("ovrp_GetHandState"), nullptr);

    // Each build is a device of its own.
    SimulatedHeadset main;
    ASSERT_TRUE(main.Open());
    main.SetVersion("9.9.9");
    EXPECT_STREQ(lib->Resolve<GetVersionFn>("ovrp_GetVersion")(), "1.15.0-rel");
}

TEST(NativeLibraryTest, MissingLibraryOrSymbolIsAValueNotACrash) {
    LogCapture log;
    EXPECT_EQ(NativeLibrary::Open("NoSuchRuntime"), nullptr);
    // A name shaped like a relative path is refused with null, just as an unknown name is.
    EXPECT_EQ(NativeLibrary::Open("../evil"), nullptr);
    NativeLibrary* lib = NativeLibrary::Open(headset::kLibraryName);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->Symbol("ovrp_NotThere"), nullptr);
    EXPECT_FALSE(lib->lastError().empty());
    // Two failed opens and one failed symbol lookup make three failures, and at least three log
    // entries are expected.
    EXPECT_GE(log.entries().size(), 3u);
}

} // namespace
} // namespace engine
