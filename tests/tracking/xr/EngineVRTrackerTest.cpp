/*
 * Checks how the loaded XR device name becomes the avatar's device kind, and that starting the
 * engine tracker runs this detection. Each test loads a device, lets a frame pass, and then asks
 * the detector directly or starts a tracker. The detected kind, the presence flag and the tracking
 * root are static state shared by everything that uses the detector.
 */
#include "tracking/xr/EngineVRTracker.h"

#include <gtest/gtest.h>

#include "avatar/neighbours/TrackingFactories.h"
#include "core/services/AvatarServices.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/xr/XRSettings.h"
#include "tracking/xr/EngineVRDetector.h"
#include "tracking/xr/EngineXRDevices.h"

namespace Kardel::Humanoid {
namespace {

using T = EngineVRDevice::XRDeviceType;

class EngineVRTrackerTest : public ::testing::Test {
protected:
    // Only a scripted provider is installed; the one test that needs factories installs and
    // removes them itself.
    void SetUp() override {
        engine::World::Reset();
        engine::ScriptedXR::Install();
    }
    void Load(const char* device, bool enabled) {
        engine::XRSettings::SetEnabled(enabled);
        engine::XRSettings::LoadDeviceByName(device);
        engine::Application::RunFrame(0.02f);
    }
};

struct DeviceCase {
    const char* device;
    bool enabled;
    T expected;
};

class EngineVRDeviceNameTest : public EngineVRTrackerTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(EngineVRDeviceNameTest, DeviceFromTheLoadedName) {
    const DeviceCase& c = GetParam();
    Load(c.device, c.enabled);
    // First the plain lookup, then the start that stores its result where the rest of the avatar
    // reads it.
    EXPECT_EQ(EngineVRDetector::DetermineLoadedDevice(), c.expected);
    EngineVRDetector::Start();
    EXPECT_EQ(EngineVRDevice::xrDevice(), c.expected);
    EXPECT_TRUE(EngineVRDetector::started());
}

// Names without a kind of their own, and any name with XR off, fall back to Cardboard. Cases are
// labelled by index because "Oculus" appears twice and test names must be unique.
INSTANTIATE_TEST_SUITE_P(Names, EngineVRDeviceNameTest,
                         ::testing::Values(DeviceCase{"Oculus", false, T::Cardboard},
                                           DeviceCase{"Oculus", true, T::Oculus}, DeviceCase{"OpenVR", true, T::OpenVR},
                                           DeviceCase{"WindowsMR", true, T::WindowsMR},
                                           DeviceCase{"cardboard", true, T::Cardboard},
                                           DeviceCase{"none", true, T::Cardboard}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(EngineVRTrackerTest, StartFindsTheTrackingRootAndPresence) {
    EXPECT_EQ(EngineVRDevice::xrDevice(), T::None) << "until a tracker starts";
    // The downcast holds because SetUp installed a ScriptedXR.
    auto& xr = static_cast<engine::ScriptedXR&>(*engine::XRSettings::provider());
    xr.SetPresent("OpenVR", true);
    Load("OpenVR", true);
    // Made before the start, as the tracker looks up an existing object by this name.
    engine::GameObject* root = engine::GameObject::Create("EngineVR root");
    EngineVRTracker tracker;
    tracker.StartTracker(static_cast<HumanoidControl*>(nullptr));
    EXPECT_EQ(EngineVRDevice::xrDevice(), T::OpenVR);
    EXPECT_TRUE(EngineVRDetector::present());
    EXPECT_EQ(EngineVRDetector::trackerObject(), root);
}

TEST_F(EngineVRTrackerTest, ThePhoneViewerSwitchGetsAWorkingTracker) {
    EngineXRDevices::Install();
    std::shared_ptr<IEngineVRTracker> made = TrackingServices::NewEngineVRTracker();
    ASSERT_NE(made, nullptr);
    // The factory hands out the narrow interface; the avatar can use the result only if the same
    // object is also a HumanoidTracker.
    auto tracker = std::dynamic_pointer_cast<HumanoidTracker>(made);
    ASSERT_NE(tracker, nullptr) << "the avatar takes it as its engine tracker";
    Load("cardboard", true);
    tracker->StartTracker(static_cast<HumanoidControl*>(nullptr));
    EXPECT_EQ(EngineVRDevice::xrDevice(), T::Cardboard);
    EXPECT_NE(dynamic_cast<EngineVRTracker*>(TrackingFactories::NewEngineVRTracker().get()), nullptr);
    // This fixture has no TearDown, so both registries are emptied here.
    TrackingServices::SetEngineVRTrackerFactory(nullptr);
    TrackingFactories::Install({});
}

} // namespace
} // namespace Kardel::Humanoid
