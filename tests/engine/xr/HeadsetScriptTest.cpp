/*
 * Reads JSON headset scripts, applies their timed steps, and checks the result in the simulated
 * runtime and in the engine's tracking. Read yields a whole script or an error text; ApplyUntil
 * then feeds the steps due by a given time to both SimulatedHeadset and ScriptedXR, while Play
 * ties the script to the frame loop. Runtime reads the native side back through entry points. The
 * engine side shows nodes only once a device has been loaded by name and a frame has run.
 */
#include "engine/xr/HeadsetScript.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/xr/NativeLibrary.h"
#include "engine/xr/SimulatedHeadset.h"
#include "engine/xr/XRSettings.h"

namespace engine {
namespace {

namespace h = headset;

// The runtime's own entry points, to read back what the script set.
struct Runtime {
    NativeLibrary* lib = NativeLibrary::Open(h::kLibraryName);
    template <class Fn>
    Fn* Get(const char* name) {
        // A library that did not open gives null here, as a missing symbol does, so tests can
        // assert on the returned pointer alone.
        return lib ? lib->Resolve<Fn>(name) : nullptr;
    }
};

class HeadsetScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first so that the provider is installed into the world the test will run
        // in.
        World::Reset();
        xr = &ScriptedXR::Install();
        ASSERT_TRUE(sim.Open());
    }
    // Reports a parse failure without stopping, because GoogleTest's ASSERT macros cannot be used
    // in a function that returns a value. The caller then gets a default script instead of a
    // dereferenced empty result, which is why the first test asserts the step count before going
    // on.
    HeadsetScript Parse(std::string_view text) {
        std::string error;
        auto script = HeadsetScript::Read(text, error);
        EXPECT_TRUE(script) << error;
        return script ? *script : HeadsetScript{};
    }
    SimulatedHeadset sim;
    ScriptedXR* xr = nullptr;
};

// Steps are changes and not full snapshots: the second one does not mention EyeCenter, which stays
// present. A null controller means disconnected. The orientation is 30 degrees about y, since
// 0.258819 = sin(15°) and 0.965926 = cos(15°).
constexpr const char* kLab = R"({"version": "1.44.0", "steps": [
  {"at": 0, "eyeHeight": 1.6, "userPresent": true,
   "nodes": {"EyeCenter": {"present": true, "orientationTracked": true, "positionTracked": true,
                           "position": [0.1, 0, 0.5], "orientation": [0, 0.258819, 0, 0.965926]},
             "HandLeft": {"present": true, "orientationTracked": true, "position": [-0.2, -0.5, 0.3]}},
   "controllers": {"LTouch": {"buttons": 256, "touches": 1280, "indexTrigger": 0.5, "thumbstick": [0, 1]}}},
  {"at": 1, "userPresent": false, "recenter": true, "handTracking": true, "headsetType": "OculusGo",
   "nodes": {"HandLeft": {"present": false}},
   "controllers": {"LTouch": null}}]})";

TEST_F(HeadsetScriptTest, StepsReachTheRuntimeAndTheEngineNodesAtTheirTime) {
    HeadsetScript script = Parse(kLab);
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.version, "1.44.0");
    // At 0.5 only the step at 0 is due; the one at 1 has to stay pending.
    script.ApplyUntil(sim, *xr, 0.5);

    Runtime rt;
    auto* eyeHeight = rt.Get<h::GetUserEyeHeightFn>("ovrp_GetUserEyeHeight");
    ASSERT_NE(eyeHeight, nullptr);
    EXPECT_FLOAT_EQ(eyeHeight(), 1.6f);
    auto* controllerState = rt.Get<h::GetControllerState4Fn>("ovrp_GetControllerState4");
    h::ControllerState4 state{};
    // LTouch in the script is mask 1 in the runtime, so its indexTrigger and thumbstick land in
    // the L fields.
    ASSERT_EQ(controllerState(1, &state), h::Success);
    EXPECT_EQ(state.State.Buttons, 256u);
    EXPECT_FLOAT_EQ(state.State.LIndexTrigger, 0.5f);
    EXPECT_FLOAT_EQ(state.State.LThumbstick.y, 1.0f);

    // The engine nodes in the engine's frame, without the eye height.
    XRSettings::SetEnabled(true);
    // A load takes effect on the next frame, so the frame below must run before any node is read.
    XRSettings::LoadDeviceByName("Oculus");
    Application::RunFrame(0.02f);
    Vector3 eye = InputTracking::GetLocalPosition(XRNode::CenterEye);
    EXPECT_NEAR(eye.x, 0.1f, 1e-5f);
    EXPECT_NEAR(eye.y, 0.0f, 1e-5f);
    // The runtime's z axis points the other way from the engine's, so the script's z of 0.5
    // becomes -0.5 while x and y keep their sign.
    EXPECT_NEAR(eye.z, -0.5f, 1e-5f);
    // Mirroring z reverses a turn about y: the script's +30 degrees becomes -30, which eulerAngles
    // reports as 330.
    EXPECT_NEAR(InputTracking::GetLocalRotation(XRNode::CenterEye).eulerAngles().y, 330.0f, 0.05f)
        << "turned the other way in the left-handed frame";
    std::vector<XRNodeState> states;
    InputTracking::GetNodeStates(states);
    EXPECT_EQ(states.size(), 2u);

    // The bound is inclusive: a step at 1 is applied for a time of exactly 1.0.
    script.ApplyUntil(sim, *xr, 1.0);
    InputTracking::GetNodeStates(states);
    Application::RunFrame(0.02f);
    // The vector is refilled and not appended to. It held two entries after the first read, so an
    // appending call could not leave just CenterEye.
    InputTracking::GetNodeStates(states);
    EXPECT_EQ(states.size(), 1u) << "the left hand is gone";
    auto* shouldRecenter = rt.Get<h::GetAppShouldRecenterFn>("ovrp_GetAppShouldRecenter");
    EXPECT_EQ(shouldRecenter(), h::True);
    EXPECT_EQ(shouldRecenter(), h::False) << "once";
    // The wearer's hands are tracked now, on a Go.
    h::Bool handTracking = h::False;
    ASSERT_EQ(rt.Get<h::GetHandTrackingEnabledFn>("ovrp_GetHandTrackingEnabled")(&handTracking), h::Success);
    EXPECT_EQ(handTracking, h::True);
    EXPECT_EQ(rt.Get<h::GetSystemHeadsetTypeFn>("ovrp_GetSystemHeadsetType")(), h::HeadsetGo);
    state = {};
    controllerState(1, &state);
    EXPECT_EQ(state.State.ConnectedControllers & 1u, 0u) << "disconnected";
    EXPECT_EQ(state.State.Buttons, 0u);
}

// Uses Play in place of ApplyUntil, so the frame loop alone drives the script. The first step must
// already show in the first frame, which holds only if the script is applied before that frame
// reads its nodes.
TEST_F(HeadsetScriptTest, PlayFeedsEachFrameBeforeThePoll) {
    std::string error;
    auto script = HeadsetScript::Read(R"({"steps": [
        {"at": 0, "nodes": {"Head": {"present": true, "orientationTracked": true, "position": [0, 1.7, 0]}}},
        {"at": 0.05, "nodes": {"Head": {"present": true, "orientationTracked": false}}}]})",
                                      error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(HeadsetScript::Play(std::move(*script)));
    XRSettings::SetEnabled(true);
    XRSettings::LoadDeviceByName("cardboard");
    Application::RunFrame(0.02f);
    std::vector<XRNodeState> states;
    InputTracking::GetNodeStates(states);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(states[0].tracked);
    EXPECT_NEAR(InputTracking::GetLocalPosition(XRNode::Head).y, 1.7f, 1e-5f) << "in the frame it was due";
    // Four frames of 0.02 make 0.08 in all, which is past the second step's 0.05. That step keeps
    // the head present but drops its orientation tracking, so the node stays listed with tracked
    // false.
    Application::RunFrames(3, 0.02f);
    // No step sets userPresent, yet the device counts as present.
    EXPECT_TRUE(XRDevice::isPresent()) << "worn";
    InputTracking::GetNodeStates(states);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_FALSE(states[0].tracked);
}

// A script text with a fragment its error must contain. Only the fragment is matched, so the rest
// of a message may be reworded freely.
struct BadCase {
    const char* text;
    const char* error;
};

// WithParamInterface adds the parameter to a fixture that already derives from Test; the shared
// SetUp therefore runs for every case.
class HeadsetScriptRefusalTest : public HeadsetScriptTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(HeadsetScriptRefusalTest, MalformedFilesAreRefusedWhole) {
    std::string error;
    EXPECT_FALSE(HeadsetScript::Read(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// The numeric cases fail at different limits. 1e39 fits a double but not a float; 1e400 overflows
// even a double, so the parser refuses it; 2e4 fits a float but lies beyond 10000 metres. The
// parent 18446744073709551615 is 2^64 - 1, which would turn into the permitted -1 if it were
// narrowed to a signed type before the range check. Tests are named by index, because JSON text is
// no valid test name, so inserting a case renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Files, HeadsetScriptRefusalTest,
    ::testing::Values(
        BadCase{"{\"steps\": [", "parse error"}, BadCase{"[]", "a list of steps"},
        BadCase{R"({"steps": [], "extra": 1})", "unknown key \"extra\""},
        BadCase{R"({"steps": [{"eyeHeight": 1}]})", "needs at"},
        BadCase{R"({"steps": [{"at": 1}, {"at": 0.5}]})", "time order"},
        BadCase{R"({"steps": [{"at": 0, "nodes": {"Nose": {}}}]})", "unknown node \"Nose\""},
        BadCase{R"({"steps": [{"at": 0, "nodes": {"Head": {"position": [1, 2]}}}]})", "3 numbers"},
        BadCase{R"({"steps": [{"at": 0, "nodes": {"Head": {"orientation": [0, 0, 0, 0]}}}]})", "not be zero"},
        BadCase{R"({"steps": [{"at": 0, "controllers": {"LTouch": {"buttons": -1}}}]})", "bits"},
        BadCase{R"({"steps": [{"at": 0, "controllers": {"Pad": {}}}]})", "unknown controller"},
        BadCase{R"({"steps": [{"at": 0, "controllers": {"RTouch": {"indexTrigger": 2}}}]})", "0 to 1"},
        BadCase{R"({"steps": [{"at": 0, "skeletons": {"HandLeft": []}}]})", "1 to 24 bones"},
        BadCase{R"({"steps": [{"at": 0, "skeletons": {"HandLeft": [{"parent": 30}]}}]})", "-1 to 23"},
        BadCase{R"({"steps": [{"at": 0, "handStates": {"Foot": {}}}]})", "unknown hand"},
        BadCase{R"({"steps": [{"at": 0, "recenter": 1}]})", "true or false"},
        BadCase{R"({"steps": [{"at": 0, "handTracking": "on"}]})", "true or false"},
        BadCase{R"({"steps": [{"at": 0, "headsetType": "Rift"}]})", "headsetType must be"},
        // Numbers a float does not hold or far past any room, and keys given twice.
        BadCase{R"({"steps": [{"at": 0, "nodes": {"Head": {"position": [1e39, 0, 0]}}}]})", "out of range"},
        BadCase{R"({"steps": [{"at": 0, "nodes": {"HandLeft": {"position": [0, 1e300, 0]}}}]})", "out of range"},
        BadCase{R"({"steps": [{"at": 0, "nodes": {"Head": {"position": [0, 0, 1e400]}}}]})", "overflow"},
        BadCase{R"({"steps": [{"at": 0, "nodes": {"Head": {"orientation": [0, 0, 1e39, 1]}}}]})", "out of range"},
        BadCase{R"({"steps": [{"at": 0, "handStates": {"HandLeft": {"position": [2e4, 0, 0]}}}]})",
                "within 10000 metres"},
        BadCase{R"({"steps": [{"at": 1e39}]})", "out of range"},
        BadCase{R"({"steps": [{"at": 0, "skeletons": {"HandLeft": [{"parent": 18446744073709551615}]}}]})", "-1 to 23"},
        BadCase{R"({"steps": [{"at": 0, "eyeHeight": 1.6, "eyeHeight": 1.2}]})", "duplicate key"},
        BadCase{R"({"steps": [{"at": 0, "nodes": {"Head": {"present": true, "present": false}}}]})", "duplicate key"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(HeadsetScriptTest, DeepNestingIsRefusedByTheReadersLimit) {
    // The brackets balance, so the text is not merely cut short. A recursive reader without a
    // depth limit could exhaust the stack on 100000 levels; the expected error shows that the
    // limit stopped it first.
    const std::string deep =
        R"({"steps": [{"at": 0, "nodes": {"Head": )" + std::string(100000, '[') + std::string(100000, ']') + "}}]}";
    std::string error;
    EXPECT_FALSE(HeadsetScript::Read(deep, error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
}

TEST_F(HeadsetScriptTest, SkeletonsAndHandStatesGoToTheirHand) {
    // Parent -1 marks a bone with no parent, and the second bone hangs from bone 0. The hand state
    // lists a single bone rotation, which is enough: a script need not supply one for each bone.
    HeadsetScript script = Parse(R"({"steps": [{"at": 0,
        "skeletons": {"HandRight": [{"parent": -1}, {"parent": 0, "position": [0, 0, 0.05]}]},
        "handStates": {"HandRight": {"status": 1, "position": [0.2, 1, 0.3], "boneRotations": [[0, 0, 0, 1]]}}}]})");
    script.ApplyUntil(sim, *xr, 0.0);
    Runtime rt;
    auto* getSkeleton = rt.Get<h::GetSkeletonFn>("ovrp_GetSkeleton");
    ASSERT_NE(getSkeleton, nullptr);
    h::Skeleton skeleton{};
    // HandRight in the script is hand 1 in the runtime's calls, for skeletons and hand states
    // alike.
    ASSERT_EQ(getSkeleton(1, &skeleton), h::Success);
    EXPECT_EQ(skeleton.NumBones, 2u);
    EXPECT_EQ(skeleton.Bones[1].ParentBoneIndex, 0);
    EXPECT_FLOAT_EQ(skeleton.Bones[1].Pose.Position.z, 0.05f);
    auto* getHandState = rt.Get<h::GetHandStateFn>("ovrp_GetHandState");
    h::HandStateInternal state{};
    ASSERT_EQ(getHandState(-1, 1, &state), h::Success);
    EXPECT_EQ(state.Status, 1);
    EXPECT_FLOAT_EQ(state.RootPose.Position.x, 0.2f);
}

} // namespace
} // namespace engine
