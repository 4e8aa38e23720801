/*
 * Runs frames by hand to check when XR settings take hold and what they switch on.
 * LoadDeviceByName only files a request that the next frame applies, so most checks follow a Step.
 * ScriptedXR acts as the provider and holds presence and node poses; the engine reports them only
 * while a device is loaded. Moving cameras needs both a loaded device and XRSettings enabled.
 */
#include "engine/xr/XRSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

class XRSettingsTest : public vqtest::WorldTest {
protected:
    // The base SetUp runs before the provider is installed, and each test reaches that provider
    // through the xr pointer, which the fixture does not own.
    void SetUp() override {
        WorldTest::SetUp();
        xr = &ScriptedXR::Install();
    }
    void Step() { Application::RunFrame(0.02f); }
    ScriptedXR* xr = nullptr;
};

TEST_F(XRSettingsTest, DeviceLoadTakesEffectNextFrame) {
    std::string seenInFrame;
    // The hook writes to a local by reference, so it must not fire after this test has returned.
    Application::AddHook(FramePhase::Input, [&] { seenInFrame = XRSettings::loadedDeviceName(); });
    // Names match without regard to case, and the loaded name is the engine's own spelling:
    // CardBoard loads as cardboard, oculus as Oculus.
    EXPECT_TRUE(XRSettings::LoadDeviceByName("CardBoard"));
    EXPECT_EQ(XRSettings::loadedDeviceName(), "") << "not before the next frame";
    Step();
    EXPECT_EQ(seenInFrame, "cardboard") << "the whole frame sees the new device, by its own spelling";
    EXPECT_TRUE(XRSettings::LoadDeviceByName("oculus"));
    EXPECT_EQ(XRSettings::loadedDeviceName(), "cardboard");
    Step();
    EXPECT_EQ(XRSettings::loadedDeviceName(), "Oculus");
    // None is a valid request that unloads the device; the name then reads as empty and not as
    // None.
    EXPECT_TRUE(XRSettings::LoadDeviceByName("None"));
    Step();
    EXPECT_EQ(XRSettings::loadedDeviceName(), "");
}

TEST_F(XRSettingsTest, LoadInsideAFrameWaitsForTheFollowingFrame) {
    Application::AddHook(FramePhase::Animation, [] {
        // The hook runs in every frame, so the count limits the request to the first one. That
        // frame is already under way and finishes with no device; the second one loads OpenVR.
        if (Time::frameCount() == 1) XRSettings::LoadDeviceByName("OpenVR");
    });
    Step();
    EXPECT_EQ(XRSettings::loadedDeviceName(), "");
    Step();
    EXPECT_EQ(XRSettings::loadedDeviceName(), "OpenVR");
}

TEST_F(XRSettingsTest, UnknownDeviceIsRefusedAndNothingChanges) {
    XRSettings::LoadDeviceByName("WindowsMR");
    Step();
    // Capturing starts after the valid load, so the entries checked below cannot come from it.
    LogCapture log;
    EXPECT_FALSE(XRSettings::LoadDeviceByName("daydream"));
    EXPECT_FALSE(log.entries().empty());
    // A further frame shows that the refused name left no pending request behind: WindowsMR stays
    // loaded.
    Step();
    EXPECT_EQ(XRSettings::loadedDeviceName(), "WindowsMR");
}

TEST_F(XRSettingsTest, PhoneViewerFollowsCardboardLoads) {
    XRSettings::SetEnabled(true);
    XRSettings::LoadDeviceByName("cardboard");
    Step();
    EXPECT_TRUE(PhoneViewer::viewEnabled());
    EXPECT_TRUE(XRSettings::isDeviceActive());
    PhoneViewer::SetViewEnabled(false);
    // The viewer is switched on when the device changes and not on every frame; otherwise this
    // step would undo the SetViewEnabled(false) above.
    Step();
    EXPECT_FALSE(PhoneViewer::viewEnabled()) << "the viewer's own switch holds while the device stays";
    XRSettings::LoadDeviceByName("none");
    Step();
    EXPECT_FALSE(PhoneViewer::viewEnabled());
    EXPECT_FALSE(XRSettings::isDeviceActive());
}

TEST_F(XRSettingsTest, PresenceComesFromTheProvider) {
    // Presence is kept per device name. Only Oculus is marked present, so loading OpenVR later
    // reads as absent.
    xr->SetPresent("Oculus", true);
    EXPECT_FALSE(XRDevice::isPresent()) << "no device loaded";
    XRSettings::LoadDeviceByName("Oculus");
    Step();
    EXPECT_TRUE(XRDevice::isPresent());
    XRSettings::LoadDeviceByName("OpenVR");
    Step();
    EXPECT_FALSE(XRDevice::isPresent());
}

TEST_F(XRSettingsTest, TrackedNodesAreReportedWhileADeviceIsLoaded) {
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    // Poses set before a device is loaded are kept by the provider: they stay hidden now and
    // appear after the load without being set again.
    xr->SetNode(XRNode::CenterEye, {0, 1.6f, 0}, turned);
    xr->SetNode(XRNode::LeftHand, {-0.2f, 1.0f, 0.3f}, Quaternion::identity, false);
    Step();
    std::vector<XRNodeState> states;
    InputTracking::GetNodeStates(states);
    EXPECT_TRUE(states.empty()) << "no device, no nodes";

    XRSettings::LoadDeviceByName("OpenVR");
    Step();
    EXPECT_EQ(InputTracking::GetLocalPosition(XRNode::CenterEye), Vector3(0, 1.6f, 0));
    EXPECT_EQ(InputTracking::GetLocalRotation(XRNode::CenterEye), turned);
    // The provider holds (-0.2, 1.0, 0.3) for this hand, but an untracked node reads as zero. It
    // is still listed among the states, with TryGetPosition returning false.
    EXPECT_EQ(InputTracking::GetLocalPosition(XRNode::LeftHand), Vector3::zero) << "untracked";
    InputTracking::GetNodeStates(states);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].nodeType, XRNode::CenterEye);
    EXPECT_TRUE(states[0].tracked);
    EXPECT_FALSE(states[1].tracked);
    Vector3 p;
    EXPECT_FALSE(states[1].TryGetPosition(p));
}

TEST_F(XRSettingsTest, CamerasFollowTheCentreEyeWhileXRIsOnWithADevice) {
    auto* tracked = GameObject::Create("Tracked")->AddComponent<Camera>();
    auto* fixed = GameObject::Create("Fixed")->AddComponent<Camera>();
    auto* parent = GameObject::Create("Head");
    tracked->transform()->SetParent(parent->transform(), false);
    // Moving the parent separates local from world space: the eye pose is written as the camera's
    // local pose, so (0.1, 1.6, 0) under a parent at (0, 0, 5) ends up at (0.1, 1.6, 5).
    parent->transform()->SetPosition({0, 0, 5});
    // Passing true turns following off for this camera alone; the other one keeps the default.
    XRDevice::DisableAutoXRCameraTracking(fixed, true);
    EXPECT_FALSE(XRDevice::IsAutoXRCameraTracking(fixed));
    EXPECT_TRUE(XRDevice::IsAutoXRCameraTracking(tracked)) << "on by default";
    const Quaternion turned = Quaternion::Euler(0, 30, 0);
    xr->SetNode(XRNode::CenterEye, {0.1f, 1.6f, 0}, turned);

    XRSettings::LoadDeviceByName("cardboard");
    Step();
    EXPECT_EQ(tracked->transform()->localPosition(), Vector3::zero) << "XR off: nothing moves";

    XRSettings::SetEnabled(true);
    Vector3 seenInUpdate;
    // Reading the position from an Input hook shows that the camera had moved by that phase, so
    // code running there sees this frame's pose.
    Application::AddHook(FramePhase::Input, [&] { seenInUpdate = tracked->transform()->localPosition(); });
    Step();
    EXPECT_EQ(seenInUpdate, Vector3(0.1f, 1.6f, 0)) << "moved before the frame's updates";
    EXPECT_EQ(tracked->transform()->localRotation(), turned);
    EXPECT_EQ(tracked->transform()->position(), Vector3(0.1f, 1.6f, 5));
    EXPECT_EQ(fixed->transform()->localPosition(), Vector3::zero);

    XRSettings::LoadDeviceByName("none");
    // The eye moves to y = 1.0 in the same frame that unloads the device. The camera keeps its
    // last 1.6, so unloading neither applies the new pose nor resets the old one.
    xr->SetNode(XRNode::CenterEye, {0, 1.0f, 0}, turned);
    Step();
    EXPECT_EQ(tracked->transform()->localPosition(), Vector3(0.1f, 1.6f, 0)) << "no device: left alone";
}

} // namespace
} // namespace engine
