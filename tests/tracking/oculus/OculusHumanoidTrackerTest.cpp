/*
 * Runs the avatar's headset tracker against a simulated headset plugin and checks what it creates,
 * polls, shows and tears down. A test scripts the simulator, loads a device by name, builds an
 * avatar whose tracker comes from the installed factories, and then starts and updates that
 * tracker by hand. Nodes are scripted before the start, since the camera objects are made there.
 * Results are read from the tracker's own objects, from the simulator's call counts and from the
 * captured log.
 */
#include "tracking/oculus/OculusHumanoidTracker.h"

#include <gtest/gtest.h>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/xr/SimulatedHeadset.h"
#include "engine/xr/XRSettings.h"
#include "tracking/oculus/OculusDevice.h"
#include "tracking/oculus/OculusDevices.h"
#include "tracking/oculus/OculusHandSkeleton.h"
#include "tracking/oculus/OculusTracker.h"
#include "tracking/oculus/OculusTrackingCamera.h"
#include "tracking/xr/EngineVRDetector.h"

namespace Kardel::Humanoid {
namespace {

namespace h = engine::headset;
using engine::GameObject;

class OculusHumanoidTrackerTest : public ::testing::Test {
protected:
    // The factories have to be installed before a test builds its avatar, because the avatar takes
    // its tracker from them. A failed ASSERT here makes gtest skip the test body, so no test runs
    // on a simulator that did not open.
    void SetUp() override {
        engine::World::Reset();
        engine::ScriptedXR::Install();
        ASSERT_TRUE(sim.Open());
        sim.SetVersion("1.44.0");
        OculusDevices::Install();
    }
    // The installed factories are shared by the whole program and outlive the fixture; the empty
    // set keeps them out of the next test.
    void TearDown() override { TrackingFactories::Install({}); }
    // A frame runs between loading the device and starting the detector, so detection reads the
    // state after the load request has had its frame.
    void Load(const char* device) {
        engine::XRSettings::SetEnabled(true);
        engine::XRSettings::LoadDeviceByName(device);
        engine::Application::RunFrame(0.02f);
        EngineVRDetector::Start();
    }
    // The model and its test body are in place under the root before the control is added, so the
    // control has a complete figure from its first moment.
    HumanoidControl* Avatar() {
        GameObject* root = GameObject::Create("Avatar");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model);
        return root->AddComponent<HumanoidControl>();
    }
    // The avatar's own headset tracker, switched on by its scene data and started.
    OculusHumanoidTracker* Started(HumanoidControl* avatar) {
        // The cast gives null when the factory made some other tracker. ASSERT cannot be used in a
        // function that returns a value, hence the EXPECT with an explicit null return, which
        // callers assert on.
        auto* tracker = dynamic_cast<OculusHumanoidTracker*>(avatar->oculus.get());
        EXPECT_NE(tracker, nullptr) << "made through the installed factory";
        if (!tracker) return nullptr;
        // Must come before the start: a tracker that is off starts nothing, as
        // DisabledTrackerNeverStarts checks.
        tracker->enabled = true;
        tracker->StartTracker(avatar);
        return tracker;
    }
    // Adds up the calls to these five plugin entry points, so a sum of 0 proves each of them
    // untouched. Calls to an entry point outside the list are not counted.
    int PluginCalls() const {
        int calls = 0;
        for (const char* entry : {"ovrp_GetVersion", "ovrp_GetNodePoseState", "ovrp_Update2",
                                  "ovrp_GetAppShouldRecenter", "ovrp_RecenterTrackingOrigin"})
            calls += sim.CallCount(entry);
        return calls;
    }
    engine::SimulatedHeadset sim;
    engine::LogCapture log;
};

// The tracker is switched on here, so the loaded device is the one reason left for doing nothing.
// Update and Calibrate are called as well, since both have to hold back when the start made no
// objects.
TEST_F(OculusHumanoidTrackerTest, AnotherDeviceStartsNothingAndCallsNoPlugin) {
    Load("OpenVR");
    HumanoidControl* avatar = Avatar();
    OculusHumanoidTracker* tracker = Started(avatar);
    ASSERT_NE(tracker, nullptr);
    tracker->UpdateTracker();
    tracker->Calibrate();
    EXPECT_EQ(tracker->trackerTransform, nullptr);
    EXPECT_EQ(PluginCalls(), 0);
    EXPECT_FALSE(log.Contains("oculus version"));
}

// The reverse of the test above: the right device is loaded, but the tracker keeps the
// switched-off state the factory gave it.
TEST_F(OculusHumanoidTrackerTest, DisabledTrackerNeverStarts) {
    Load("Oculus");
    HumanoidControl* avatar = Avatar();
    avatar->oculus->StartTracker(avatar);
    EXPECT_EQ(avatar->oculus->trackerTransform, nullptr);
    EXPECT_EQ(PluginCalls(), 0);
}

TEST_F(OculusHumanoidTrackerTest, TheEngineHeadSwitchedOnStartsTheHeadsetAndItsComponent) {
    Load("Oculus");
    HumanoidControl* avatar = Avatar();
    auto* tracker = dynamic_cast<OculusHumanoidTracker*>(avatar->oculus.get());
    ASSERT_NE(tracker, nullptr);
    // Only the head's engine sensor is switched on, not the tracker. StartTracker carries the
    // setting over to the tracker, so it has to be set before that call.
    avatar->headTarget->engine->enabled = true;
    tracker->StartTracker(avatar);
    EXPECT_TRUE(tracker->enabled) << "asked for by the engine head";
    ASSERT_NE(tracker->trackerTransform, nullptr);
    auto* component = tracker->trackerTransform->gameObject()->GetComponent<Kardel::Tracking::OculusTracker>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(tracker->tracker.get(), component);
    EXPECT_EQ(tracker->headSensor(), avatar->headTarget->oculus.get());
    // The order of the list matters to callers that index it: entry 1 is the left hand's sensor.
    ASSERT_EQ(tracker->sensors().size(), 3u);
    EXPECT_EQ(tracker->sensors()[1], avatar->leftHandTarget->oculus.get());

    // Only the left skeleton exists: only it is shown or hidden.
    GameObject* go = GameObject::Create("Left Hand Skeleton");
    go->transform()->SetParent(tracker->trackerTransform.get(), false);
    auto* skeleton = go->AddComponent<Kardel::Tracking::OculusHandSkeleton>();
    // The side is told by this flag, not by the object's name: with it set the component reports
    // the skeleton as the left one and still has none for the right. ShowTracker must therefore
    // cope with a missing side.
    skeleton->isLeft = true;
    EXPECT_EQ(component->leftHandSkeleton(), skeleton);
    EXPECT_EQ(component->rightHandSkeleton(), nullptr);
    tracker->ShowTracker(true);
    EXPECT_TRUE(skeleton->show);
    tracker->ShowTracker(false);
    EXPECT_FALSE(skeleton->show);

    // Switching off alone removes nothing; CheckTracker acts on the flag and drops both the
    // component and the transform.
    tracker->enabled = false;
    tracker->CheckTracker(avatar);
    EXPECT_EQ(tracker->tracker, nullptr);
    EXPECT_EQ(tracker->trackerTransform, nullptr);
}

TEST_F(OculusHumanoidTrackerTest, TwoCamerasAtStartReadTracker1And2AndHideWithoutRealObjects) {
    sim.SetNode(5, true, true, true, h::PoseStatef{});
    h::PoseStatef second{};
    // The z of 2 comes back as -2 further down, because the device layer flips that axis on the
    // way to engine space. A value other than zero is needed to see the flip.
    second.Pose.Position = {0.0f, 1.0f, 2.0f};
    second.Pose.Orientation = {0, 0, 0, 1};
    sim.SetNode(6, true, true, true, second);
    Load("Oculus");
    HumanoidControl* avatar = Avatar();
    OculusHumanoidTracker* tracker = Started(avatar);
    ASSERT_NE(tracker, nullptr);
    ASSERT_NE(tracker->trackerTransform, nullptr);
    EXPECT_EQ(tracker->trackerTransform->gameObject()->name, "Oculus");
    EXPECT_TRUE(log.Contains("oculus version: 1.44.0"));
    ASSERT_EQ(tracker->subTrackers.size(), 2u);
    for (int i = 0; i < 2; i++) {
        SubTracker* camera = tracker->subTrackers[i].get();
        // Sub tracker ids count from 0, so id 1 belongs to the second camera, which is plugin node
        // 6 and sensor Tracker2.
        EXPECT_EQ(camera->subTrackerId, i);
        EXPECT_EQ(camera->gameObject()->name, "Oculus Camera");
        EXPECT_EQ(camera->transform()->parent(), tracker->trackerTransform.get());
    }
    // No resource for the tracker or its cameras: empty objects, nothing logged.
    EXPECT_FALSE(log.Contains(engine::LogType::Warning, "no object template")) << testing::PrintToString(log.Texts());

    avatar->showRealObjects = true;
    tracker->UpdateTracker();
    EXPECT_EQ(tracker->status, Tracker::Status::Tracking);
    SubTracker* camera1 = tracker->subTrackers[1].get();
    EXPECT_TRUE(camera1->gameObject()->activeSelf());
    engine::Vector3 stored =
        HumanoidTarget::ToVector3(Tracking::OculusDevice::GetPosition(Tracking::Sensor::ID::Tracker2));
    EXPECT_FLOAT_EQ(stored.z, -2.0f);
    // Stored positions are relative to the tracker's transform, so they are taken to world space
    // before being compared with the camera object.
    engine::Vector3 expected = tracker->trackerTransform->TransformPoint(stored);
    EXPECT_NEAR((camera1->transform()->position() - expected).magnitude(), 0.0f, 1e-4f) << "node Tracker2";

    // Hiding only deactivates the camera objects. They stay in the list and can still be read
    // afterwards.
    avatar->showRealObjects = false;
    tracker->UpdateTracker();
    EXPECT_FALSE(tracker->subTrackers[0]->gameObject()->activeSelf());
    EXPECT_FALSE(camera1->gameObject()->activeSelf());
}

TEST_F(OculusHumanoidTrackerTest, RecentreRequestCalibratesTheAvatarAndAnswersOnce) {
    sim.SetNode(2, true, true, true, h::PoseStatef{});
    Load("Oculus");
    HumanoidControl* avatar = Avatar();
    OculusHumanoidTracker* tracker = Started(avatar);
    ASSERT_NE(tracker, nullptr);
    // An update without a request sets the baseline: no recentre call and no calibration, so the
    // single call counted below stems from the request.
    tracker->UpdateTracker();
    EXPECT_EQ(sim.CallCount("ovrp_RecenterTrackingOrigin"), 0);
    EXPECT_FALSE(log.Contains("Calibrate"));

    sim.RequestRecenter();
    tracker->UpdateTracker();
    EXPECT_TRUE(log.Contains("Calibrate"));
    EXPECT_EQ(sim.CallCount("ovrp_RecenterTrackingOrigin"), 1);
    EXPECT_EQ(sim.LastRecenterFlags(), 0x80000000u);
}

TEST_F(OculusHumanoidTrackerTest, DeviceChangedAwayAfterStartStopsPolling) {
    sim.SetNode(9, true, true, true, h::PoseStatef{});
    Load("Oculus");
    HumanoidControl* avatar = Avatar();
    OculusHumanoidTracker* tracker = Started(avatar);
    ASSERT_NE(tracker, nullptr);
    tracker->UpdateTracker();
    tracker->UpdateTracker();
    EXPECT_EQ(tracker->status, Tracker::Status::Tracking) << "the last poll's status";
    Load("OpenVR");
    // Counted after the second load, so that only the following update could raise the number.
    int polls = sim.CallCount("ovrp_GetNodePoseState");
    tracker->UpdateTracker();
    EXPECT_EQ(tracker->status, Tracker::Status::Unavailable);
    EXPECT_EQ(sim.CallCount("ovrp_GetNodePoseState"), polls);
    EXPECT_NE(tracker->trackerTransform, nullptr) << "its objects stay";
}

} // namespace
} // namespace Kardel::Humanoid
