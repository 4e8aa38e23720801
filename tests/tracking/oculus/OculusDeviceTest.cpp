/*
 * Exercises the static device layer that loads a headset runtime, polls its nodes and decodes its
 * controller and hand data. Tests script a simulated runtime first and call Start afterwards,
 * because Start reads the version, resolves the entry points and polls once; later changes need an
 * Update to be seen. The getters for poses, confidence and status answer from the last poll, while
 * controller and hand state are asked from the runtime on each call. Call counts on the simulator
 * show which entry point was used, or that none was.
 */
#include "tracking/oculus/OculusDevice.h"

#include <gtest/gtest.h>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/xr/SimulatedHeadset.h"

namespace Kardel::Humanoid::Tracking {
namespace {

using engine::LogCapture;
using engine::SimulatedHeadset;
namespace h = engine::headset;
using ID = Sensor::ID;

// The default orientation is the identity quaternion, with w last.
h::PoseStatef PoseAt(h::Vector3f position, h::Quatf orientation = {0, 0, 0, 1}) {
    h::PoseStatef pose{};
    pose.Pose.Position = position;
    pose.Pose.Orientation = orientation;
    return pose;
}

class OculusDeviceTest : public ::testing::Test {
protected:
    // Opens the runtime but does not start the device, so a test can set nodes, states and the
    // version first.
    void SetUp() override {
        engine::World::Reset();
        ASSERT_TRUE(sim.Open());
    }
    // The version is set before Start, which reads it to decide which calls the device may make.
    void StartAt(const char* version) {
        sim.SetVersion(version);
        OculusDevice::Start();
    }
    SimulatedHeadset sim;
    LogCapture log;
};

// state4 tells whether the runtime is asked through ovrp_GetControllerState4 or the older State2
// call; handTracking tells whether the skeleton and hand calls may be made. The text may be null.
struct VersionCase {
    const char* text;
    OculusDevice::Version expected;
    bool state4;
    bool handTracking;
};

class OculusDeviceVersionTest : public OculusDeviceTest, public ::testing::WithParamInterface<VersionCase> {};

// The runtime holds a skeleton and a hand state in every case, so a false answer can only come
// from the version gate and not from missing data.
TEST_P(OculusDeviceVersionTest, VersionGatesTheControllerAndHandCalls) {
    const VersionCase& c = GetParam();
    h::ControllerState4 right{};
    right.State.Buttons = 0x1;
    right.RBatteryPercentRemaining = 70;
    sim.SetControllerState(OculusDevice::RTouch, right);
    h::Skeleton skeleton{};
    skeleton.NumBones = 24;
    sim.SetSkeleton(1, h::Success, skeleton);
    sim.SetHandState(1, h::Success, h::HandStateInternal{});
    StartAt(c.text);

    EXPECT_EQ(OculusDevice::version(), c.expected);
    EXPECT_TRUE(log.Contains("oculus version: " + c.expected.ToString()));
    // Holds for unreadable versions too: they count as 0.0.0 and limit the calls, but the device
    // stays usable.
    EXPECT_TRUE(OculusDevice::available());

    OculusDevice::ControllerState4 st = OculusDevice::GetControllerState(OculusDevice::RTouch);
    EXPECT_EQ(st.State.Buttons, 0x1u);
    EXPECT_EQ(sim.CallCount("ovrp_GetControllerState4"), c.state4 ? 1 : 0);
    EXPECT_EQ(sim.CallCount("ovrp_GetControllerState2"), c.state4 ? 0 : 1);
    // The State2 answer has no battery field, so the scripted 70 must come out as 0 and not as
    // leftover memory.
    EXPECT_EQ(st.RBatteryPercentRemaining, c.state4 ? 70 : 0) << "the 64-byte answer leaves the rest zero";

    OculusDevice::Skeleton got{};
    // A value no answer would give, so that the clearing of the caller's record shows.
    got.NumBones = 99;
    EXPECT_EQ(OculusDevice::GetSkeleton(false, got), c.handTracking);
    if (!c.handTracking) {
        EXPECT_EQ(got.NumBones, 0u) << "cleared";
    }
    OculusDevice::HandState hand;
    EXPECT_EQ(OculusDevice::GetHandState(OculusDevice::Step::Render, OculusDevice::Hand::HandRight, hand),
              c.handTracking);
    // Below the needed version the runtime must not be called at all; a false result alone would
    // not prove that.
    EXPECT_EQ(sim.CallCount("ovrp_GetSkeleton"), c.handTracking ? 1 : 0);
    EXPECT_EQ(sim.CallCount("ovrp_GetHandState"), c.handTracking ? 1 : 0);
}

// 1.15.0 and 1.16.0 sit on either side of the switch to State4, and 1.44.0 has hand tracking where
// 1.16.0 does not. A suffix such as -beta is dropped; null and text without a number become 0.0.0.
INSTANTIATE_TEST_SUITE_P(Versions, OculusDeviceVersionTest,
                         ::testing::Values(VersionCase{"1.15.0-beta", {1, 15, 0}, false, false},
                                           VersionCase{"1.16.0", {1, 16, 0}, true, false},
                                           VersionCase{"1.44.0", {1, 44, 0}, true, true},
                                           VersionCase{nullptr, {0, 0, 0}, false, false},
                                           VersionCase{"x", {0, 0, 0}, false, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(OculusDeviceTest, UnreadableVersionIsLogged) {
    StartAt("x");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "oculus: unreadable version \"x\", taken as 0.0.0"));
}

// Two runtimes are open at once, and the library name chosen before Start decides which one is
// used. The version is left to the legacy runtime, which reports 1.15.0, hence State2.
TEST_F(OculusDeviceTest, LegacyRuntimeReadsControllersThroughState2) {
    SimulatedHeadset legacy;
    ASSERT_TRUE(legacy.Open("OVRPluginLegacy"));
    h::ControllerState4 left{};
    left.State.Buttons = 0x100;
    legacy.SetControllerState(OculusDevice::LTouch, left);
    OculusDevice::SetLibraryName("OVRPluginLegacy");
    OculusDevice::Start();
    EXPECT_TRUE(log.Contains("oculus version: 1.15.0"));
    ASSERT_TRUE(OculusDevice::available());
    EXPECT_TRUE(OculusDevice::GetButton1Press(OculusDevice::GetControllerState(OculusDevice::LTouch)));
    EXPECT_EQ(legacy.CallCount("ovrp_GetControllerState2"), 1);
    EXPECT_EQ(sim.CallCount("ovrp_GetNodePresent"), 0) << "the other runtime is not asked";
}

// One entry point that cannot be resolved makes the whole device unavailable, and from then on it
// answers with neutral values instead of calling the entry points it did find. A library that
// cannot be loaded ends the same way.
TEST_F(OculusDeviceTest, MissingEntryPointOrLibraryLeavesTheDeviceUnavailable) {
    SimulatedHeadset broken;
    ASSERT_TRUE(broken.Open("OVRPluginBroken"));
    // The head is scripted as present and tracked, so a device that still polled would give itself
    // away below.
    broken.SetNode(h::Head, true, true, true, PoseAt({0, 0, 0}));
    OculusDevice::SetLibraryName("OVRPluginBroken");
    OculusDevice::Start();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "oculus: OVRPluginBroken has no entry point ovrp_GetNodePoseState"));
    EXPECT_FALSE(OculusDevice::available());
    OculusDevice::Update();
    EXPECT_EQ(broken.CallCount("ovrp_GetNodePresent"), 0) << "no call made";
    EXPECT_EQ(OculusDevice::status(), Tracker::Status::Unavailable);
    EXPECT_FALSE(OculusDevice::IsPresent(ID::Head));
    EXPECT_FLOAT_EQ(OculusDevice::eyeHeight(), 0.0f);
    EXPECT_EQ(broken.CallCount("ovrp_GetUserEyeHeight"), 0);

    OculusDevice::SetLibraryName("NoSuchRuntime");
    OculusDevice::Start();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "oculus: cannot load NoSuchRuntime"));
    EXPECT_FALSE(OculusDevice::available());
}

// Start polls seven nodes once and Update polls them again, which makes 14 calls per entry point.
// The eye height is asked for with each node too, not once per poll.
TEST_F(OculusDeviceTest, PollReadsTheSevenNodesWithFourCallsEach) {
    StartAt("1.44.0");
    EXPECT_EQ(sim.CallCount("ovrp_GetNodePresent"), 7) << "Start polls once";
    OculusDevice::Update();
    for (const char* entry :
         {"ovrp_GetNodePresent", "ovrp_GetNodeOrientationTracked", "ovrp_GetNodePoseState", "ovrp_GetUserEyeHeight"})
        EXPECT_EQ(sim.CallCount(entry), 14) << entry;
}

// The runtime and the system frame differ in the direction of z. Position z changes sign, 0.5 to
// -0.5, and the eye height is added to y, 0 + 1.6. In the rotation x and y change sign while z and
// w stay.
TEST_F(OculusDeviceTest, PosesAreConvertedIntoTheSystemFrame) {
    sim.SetUserEyeHeight(1.6f);
    sim.SetNode(h::HandLeft, true, true, true, PoseAt({0.1f, 0.0f, 0.5f}, {0.1f, 0.2f, 0.3f, 0.9f}));
    StartAt("1.44.0");
    Vector p = OculusDevice::GetPosition(ID::LeftHand);
    EXPECT_FLOAT_EQ(p.x, 0.1f);
    EXPECT_FLOAT_EQ(p.y, 1.6f);
    EXPECT_FLOAT_EQ(p.z, -0.5f);
    Rotation r = OculusDevice::GetRotation(ID::LeftHand);
    EXPECT_FLOAT_EQ(r.x, -0.1f);
    EXPECT_FLOAT_EQ(r.y, -0.2f);
    EXPECT_FLOAT_EQ(r.z, 0.3f);
    EXPECT_FLOAT_EQ(r.w, 0.9f);
    EXPECT_TRUE(OculusDevice::IsPresent(ID::LeftHand));
    EXPECT_FALSE(OculusDevice::IsPresent(ID::RightHand));
    // Tracker2 is the last of the seven nodes, index 6. Hips has a state but no node behind it,
    // marked by -1.
    EXPECT_EQ(OculusDevice::GetState(ID::Tracker2)->sensorID, 6);
    EXPECT_EQ(OculusDevice::GetState(ID::Hips)->sensorID, -1);
}

// A pose is taken whole or not at all. In the third case the position is finite and only the
// rotation is not, yet the old position must stay; in the fourth the pose is good and the eye
// height alone spoils it.
TEST_F(OculusDeviceTest, ANonFinitePoseFromTheRuntimeKeepsTheLastGoodOneLoggedOnce) {
    sim.SetUserEyeHeight(1.6f);
    sim.SetNode(h::HandLeft, true, true, true, PoseAt({0.1f, 0.0f, 0.5f}, {0, 0, 0, 1}));
    StartAt("1.44.0");
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        h::PoseStatef pose;
        float eyeHeight;
    };
    const Case bad[] = {{PoseAt({inf, 0, 0}), 1.6f},
                        {PoseAt({0, nan, 0}), 1.6f},
                        {PoseAt({0, 0, 0}, {0, 0, nan, 1}), 1.6f},
                        {PoseAt({0.3f, 0, 0}), inf}};
    for (const Case& c : bad) {
        sim.SetNode(h::HandLeft, true, true, true, c.pose);
        sim.SetUserEyeHeight(c.eyeHeight);
        OculusDevice::Update();
        // Still the pose polled by Start: x 0.1, y 0 + 1.6, z -0.5, after each of the four bad
        // updates.
        Vector p = OculusDevice::GetPosition(ID::LeftHand);
        EXPECT_FLOAT_EQ(p.x, 0.1f);
        EXPECT_FLOAT_EQ(p.y, 1.6f);
        EXPECT_FLOAT_EQ(p.z, -0.5f);
        EXPECT_FLOAT_EQ(OculusDevice::GetRotation(ID::LeftHand).w, 1.0f);
    }
    // Four bad polls must leave one line in the log, since a lasting fault would otherwise write
    // one every frame.
    int lines = 0;
    for (const std::string& text : log.Texts()) lines += text.find("a pose that is not finite") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // A good pose is taken again.
    sim.SetUserEyeHeight(1.6f);
    // Rejecting must not latch: the next finite pose replaces the kept one.
    sim.SetNode(h::HandLeft, true, true, true, PoseAt({0.2f, 0.0f, 0.5f}));
    OculusDevice::Update();
    EXPECT_FLOAT_EQ(OculusDevice::GetPosition(ID::LeftHand).x, 0.2f);
}

// Without a Start there is no state to point to, so GetState gives null and the other getters fall
// back to the identity rotation, absent and zero confidence. The device is static, so this also
// needs SetUp to leave nothing from an earlier test.
TEST_F(OculusDeviceTest, NeutralAnswersBeforeStart) {
    EXPECT_EQ(OculusDevice::GetState(ID::Head), nullptr);
    EXPECT_FLOAT_EQ(OculusDevice::GetRotation(ID::Head).w, 1.0f);
    EXPECT_FALSE(OculusDevice::IsPresent(ID::Head));
    EXPECT_FLOAT_EQ(OculusDevice::GetPositionalConfidence(ID::Head), 0.0f);
    OculusDevice::Update();
    EXPECT_EQ(sim.CallCount("ovrp_GetNodePresent"), 0);
}

// Mind the order: the flags come orientation first, the expected confidences positional first.
struct ConfidenceCase {
    bool orientation, position;
    float positional, rotational;
};

class OculusDeviceConfidenceTest : public OculusDeviceTest, public ::testing::WithParamInterface<ConfidenceCase> {};

TEST_P(OculusDeviceConfidenceTest, ConfidenceFromTheTrackedFlags) {
    const ConfidenceCase& c = GetParam();
    sim.SetNode(h::Head, true, c.orientation, c.position, PoseAt({0, 0, 0}));
    StartAt("1.44.0");
    EXPECT_FLOAT_EQ(OculusDevice::GetPositionalConfidence(ID::Head), c.positional);
    EXPECT_FLOAT_EQ(OculusDevice::GetRotationalConfidence(ID::Head), c.rotational);
}

// Positional confidence follows the position flag alone, 0.99 or 0. Rotational confidence needs
// the orientation flag and is 1.0 with a position and 0.9 without one.
INSTANTIATE_TEST_SUITE_P(Flags, OculusDeviceConfidenceTest,
                         ::testing::Values(ConfidenceCase{true, true, 0.99f, 1.0f},
                                           ConfidenceCase{true, false, 0.0f, 0.9f},
                                           ConfidenceCase{false, true, 0.99f, 0.0f},
                                           ConfidenceCase{false, false, 0.0f, 0.0f}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// One tracker with orientation only is enough for the whole device to count as Tracking. Once its
// flags are gone the status drops to Unavailable, although the node is still present.
TEST_F(OculusDeviceTest, StatusFallsBackWhenTrackingIsLost) {
    sim.SetNode(h::TrackerOne, true, true, false, PoseAt({0, 0, 0}));
    StartAt("1.44.0");
    EXPECT_EQ(OculusDevice::status(), Tracker::Status::Tracking);
    sim.SetNode(h::TrackerOne, true, false, false, PoseAt({0, 0, 0}));
    OculusDevice::Update();
    EXPECT_EQ(OculusDevice::status(), Tracker::Status::Unavailable);
}

// Head, tracker and hips are passed over without a call to the runtime. The hands go out as masks,
// 1 for left and 2 for right.
TEST_F(OculusDeviceTest, VibrateOnlyForTheHands) {
    StartAt("1.44.0");
    for (ID id : {ID::Head, ID::Tracker1, ID::Hips}) OculusDevice::Vibrate(id, 1.0f, 0.7f);
    EXPECT_TRUE(sim.Vibrations().empty());
    OculusDevice::Vibrate(ID::LeftHand, 2.0f, 0.7f);
    OculusDevice::Vibrate(ID::RightHand, 2.0f, 0.3f);
    auto v = sim.Vibrations();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].mask, 1u);
    // The call passes no 0.5; the device supplies the frequency, and the 0.7 arrives as the
    // amplitude.
    EXPECT_FLOAT_EQ(v[0].frequency, 0.5f);
    EXPECT_FLOAT_EQ(v[0].amplitude, 0.7f);
    EXPECT_EQ(v[1].mask, 2u);
}

// The button decoders take no side, so they rely on a state that was read for one controller only.
// Sticks, touchpad and triggers do take one, true for left, to choose between the L and R fields.
TEST_F(OculusDeviceTest, DecodersOnOneControllersBits) {
    h::ControllerState4 left{};
    left.State.Buttons = 0x100 | 0x400 | 0x100000; // X, left stick, Start
    // The index trigger's touch bit is left out on purpose: GetTrigger1 must then give -1 in spite
    // of the 0.6 pull. GetTrigger2 asks for no touch and gives its 0.4.
    left.State.Touches = 0x200 | 0x800;            // Y touched, thumb rest
    left.State.NearTouches = 0x2;
    left.State.LIndexTrigger = 0.6f;
    left.State.LHandTrigger = 0.4f;
    left.State.LThumbstick = {-0.5f, 0.8f};
    left.State.LTouchpad = {0.2f, 0.1f};
    sim.SetControllerState(OculusDevice::LTouch, left);
    h::ControllerState4 right{};
    right.State.Buttons = 0x2;
    // This is the right index trigger's touch bit, which lets the 0.9 through.
    right.State.Touches = 0x10;
    right.State.RIndexTrigger = 0.9f;
    sim.SetControllerState(OculusDevice::RTouch, right);
    StartAt("1.44.0");

    auto l = OculusDevice::GetControllerState(OculusDevice::LTouch);
    EXPECT_TRUE(OculusDevice::GetButton1Press(l));
    EXPECT_FALSE(OculusDevice::GetButton2Press(l)) << "the right controller's B is not seen";
    EXPECT_TRUE(OculusDevice::GetButton2Touch(l));
    EXPECT_FALSE(OculusDevice::GetButton1Touch(l));
    EXPECT_TRUE(OculusDevice::GetStickPress(l));
    EXPECT_FALSE(OculusDevice::GetStickTouch(l));
    EXPECT_TRUE(OculusDevice::GetButton2Near(l));
    EXPECT_TRUE(OculusDevice::GetButtonOptionPress(l));
    EXPECT_TRUE(OculusDevice::GetThumbRest(l));
    EXPECT_FLOAT_EQ(OculusDevice::GetTrigger1(l, true), -1.0f) << "pulled but not touched";
    EXPECT_FLOAT_EQ(OculusDevice::GetTrigger2(l, true), 0.4f);
    EXPECT_FLOAT_EQ(OculusDevice::GetHorizontalStick(l, true), -0.5f);
    EXPECT_FLOAT_EQ(OculusDevice::GetVerticalStick(l, true), 0.8f);
    EXPECT_FLOAT_EQ(OculusDevice::GetHorizontalTouch(l, true), 0.2f);
    EXPECT_FLOAT_EQ(OculusDevice::GetVerticalTouch(l, true), 0.1f);

    auto r = OculusDevice::GetControllerState(OculusDevice::RTouch);
    EXPECT_TRUE(OculusDevice::GetButton2Press(r));
    EXPECT_FALSE(OculusDevice::GetButton1Press(r));
    EXPECT_FLOAT_EQ(OculusDevice::GetTrigger1(r, false), 0.9f);
}

// GetControllerInput turns the raw state into a ControllerButtons record. The stick at (0.4, -0.6)
// sets right and down together, so the directions are judged per axis and a diagonal gives two.
TEST_F(OculusDeviceTest, RemoteInputPerSide) {
    h::ControllerState4 remote{};
    remote.State.Buttons = 0x1 | 0x4;
    remote.State.Touches = 0x10;
    remote.State.RIndexTrigger = 0.5f;
    remote.State.RThumbstick = {0.4f, -0.6f};
    sim.SetControllerState(OculusDevice::RTrackedRemote, remote);
    StartAt("1.44.0");
    ControllerButtons b;
    OculusDevice::GetControllerInput(ID::RightHand, b);
    EXPECT_TRUE(b.buttons[0]);
    EXPECT_FALSE(b.buttons[1]);
    EXPECT_TRUE(b.stickPress);
    EXPECT_FLOAT_EQ(b.trigger1, 0.5f);
    EXPECT_TRUE(b.right);
    EXPECT_TRUE(b.down);
    EXPECT_FALSE(b.up || b.left);
    // No state was scripted for the left side, so its button must stay up even though the right
    // remote has one pressed.
    ControllerButtons leftButtons;
    OculusDevice::GetControllerInput(ID::LeftHand, leftButtons);
    EXPECT_FALSE(leftButtons.buttons[0]) << "no left remote";
    // The head has no controller, so the record must come back as it went in, shown by the 0.25
    // set beforehand.
    ControllerButtons untouched;
    untouched.trigger1 = 0.25f;
    OculusDevice::GetControllerInput(ID::Head, untouched);
    EXPECT_FLOAT_EQ(untouched.trigger1, 0.25f);
}

// The caller's lists are resized to the runtime's counts, 24 bones and 5 fingers, whatever they
// held before.
TEST_F(OculusDeviceTest, HandStateIsCopiedIntoTheCallersRecord) {
    h::HandStateInternal in{};
    in.Status = OculusDevice::HandTracked;
    in.BoneRotations[23] = {0.1f, 0.2f, 0.3f, 0.4f};
    in.PinchStrength[4] = 0.75f;
    in.FingerConfidences[2] = static_cast<int32_t>(OculusDevice::TrackingConfidence::High);
    in.SampleTimeStamp = 3.5;
    sim.SetHandState(0, h::Success, in);
    StartAt("1.44.0");
    OculusDevice::HandState out;
    // Too short on purpose; writing element 4 without resizing would run past the end.
    out.PinchStrength.assign(2, 0.0f);
    ASSERT_TRUE(OculusDevice::GetHandState(OculusDevice::Step::Render, OculusDevice::Hand::HandLeft, out));
    ASSERT_EQ(out.BoneRotations.size(), 24u);
    EXPECT_FLOAT_EQ(out.BoneRotations[23].w, 0.4f);
    ASSERT_EQ(out.PinchStrength.size(), 5u);
    EXPECT_FLOAT_EQ(out.PinchStrength[4], 0.75f);
    // The confidence is passed on as the integer value of High, with no renumbering.
    EXPECT_EQ(out.FingerConfidences[2], 0x3F800000);
    EXPECT_DOUBLE_EQ(out.SampleTimeStamp, 3.5);
    // No right hand was scripted, so the call fails and the record is left alone. GetSkeleton
    // differs: it clears its output when the version is too old.
    OculusDevice::HandState kept;
    kept.HandScale = 2.0f;
    EXPECT_FALSE(OculusDevice::GetHandState(OculusDevice::Step::Render, OculusDevice::Hand::HandRight, kept));
    EXPECT_FLOAT_EQ(kept.HandScale, 2.0f);
}

// Of the metacarpals tried here only the thumb's has a bone; the index finger's gives Invalid.
// Little maps to the Pinky names, and Finger::Count, which is no finger, must give Invalid instead
// of reading beyond the table.
TEST(OculusDeviceBoneIdTest, FingerTable) {
    using B = OculusDevice::BoneId;
    EXPECT_EQ(OculusDevice::GetBoneId(Finger::Index, FingerBone::Metacarpal), B::Invalid);
    EXPECT_EQ(OculusDevice::GetBoneId(Finger::Little, FingerBone::Proximal), B::Hand_Pinky1);
    EXPECT_EQ(OculusDevice::GetBoneId(Finger::Thumb, FingerBone::Metacarpal), B::Hand_Thumb0);
    EXPECT_EQ(OculusDevice::GetBoneId(Finger::Ring, FingerBone::Tip), B::Hand_RingTip);
    EXPECT_EQ(OculusDevice::GetBoneId(Finger::Count, FingerBone::Proximal), B::Invalid);
}

} // namespace
} // namespace Kardel::Humanoid::Tracking
