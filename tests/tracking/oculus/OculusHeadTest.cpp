/*
 * Checks that an avatar's head target follows the simulated Oculus headset and that calibration
 * happens once, on the first tracked frame. The fixture installs the Oculus factories, Avatar
 * builds a humanoid with its tracker switched on, and Head starts the sensor those factories made.
 * Frame then plays single updates by hand, so each test decides exactly which update is tracked.
 * Calibrations are counted through the captured log.
 */
#include "tracking/oculus/OculusHead.h"

#include <gtest/gtest.h>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/xr/SimulatedHeadset.h"
#include "engine/xr/XRSettings.h"
#include "tracking/oculus/OculusDevices.h"
#include "tracking/oculus/OculusHmd.h"
#include "tracking/xr/EngineVRDetector.h"

namespace Kardel::Humanoid {
namespace {

namespace h = engine::headset;
using engine::GameObject;
using engine::Vector3;

class OculusHeadTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::ScriptedXR::Install();
        ASSERT_TRUE(sim.Open());
        sim.SetVersion("1.44.0");
        sim.SetUserEyeHeight(0.0f);
        sim.SetUserPresent(true);
        OculusDevices::Install();
        engine::XRSettings::SetEnabled(true);
        engine::XRSettings::LoadDeviceByName("Oculus");
        engine::Application::RunFrame(0.02f);
        EngineVRDetector::Start();
    }
    // Removes the global factories again, so later tests do not create Oculus sensors.
    void TearDown() override { TrackingFactories::Install({}); }
    HumanoidControl* Avatar(bool calibrateAtStart) {
        GameObject* root = GameObject::Create("Avatar");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model);
        HumanoidControl* avatar = root->AddComponent<HumanoidControl>();
        // Both flags are set before the tracker starts; calibrateAtStart is what decides between
        // calibrating and merely marking the head as calibrated.
        avatar->calibrateAtStart = calibrateAtStart;
        avatar->oculus->enabled = true;
        avatar->oculus->StartTracker(avatar);
        return avatar;
    }
    // The head target's own headset sensor, made through the installed factory.
    HeadSensor* Head(HumanoidControl* avatar) {
        // The returned pointer is borrowed: the head target keeps ownership of the sensor.
        HeadSensor* head = avatar->headTarget->oculus.get();
        head->Init(avatar->headTarget.get());
        head->Start(avatar, avatar->headTarget->transform());
        return head;
    }
    void Frame(HumanoidControl* avatar, HeadSensor& head, Vector3 p, bool tracked = true) {
        h::PoseStatef pose{};
        pose.Pose.Position = {p.x, p.y, p.z};
        pose.Pose.Orientation = {0, 0, 0, 1};
        // The order matters: the node pose must be in place before the tracker is updated, and the
        // tracker before the head that reads the headset under it. The one flag drives rotation
        // and position tracking together.
        sim.SetNode(9, true, tracked, tracked, pose);
        avatar->oculus->UpdateTracker();
        head.Update();
    }
    int Calibrations() const {
        int n = 0;
        // Counts entries whose text is exactly "Calibrate", whereas the Contains checks only show
        // whether there was one.
        for (const auto& e : log.entries()) n += e.text == "Calibrate";
        return n;
    }
    engine::SimulatedHeadset sim;
    engine::LogCapture log;
};

TEST_F(OculusHeadTest, TheHeadFollowsTheHeadsetBelowTheEyesAndCalibratesOnce) {
    HumanoidControl* avatar = Avatar(true);
    auto head = Head(avatar);
    auto* oculusHead = dynamic_cast<OculusHead*>(head);
    ASSERT_NE(oculusHead, nullptr) << "made through the installed factory";
    ASSERT_NE(oculusHead->oculusHmd, nullptr);
    EXPECT_EQ(oculusHead->oculusHmd->gameObject()->name, "Oculus HMD");
    EXPECT_EQ(oculusHead->oculusHmd->transform()->parent(), avatar->oculus->trackerTransform.get());
    EXPECT_FALSE(log.Contains(engine::LogType::Warning, "no object template")) << "no resource: an empty object";

    // An untracked frame comes first, to show that a headset which is merely present does not use
    // up the one calibration.
    Frame(avatar, *head, {0.0f, 1.7f, 0.0f}, false);
    EXPECT_EQ(head->status(), Tracker::Status::Present);
    EXPECT_FALSE(log.Contains("Calibrate"));

    Frame(avatar, *head, {0.0f, 1.7f, 0.0f});
    EXPECT_EQ(head->status(), Tracker::Status::Tracking);
    EXPECT_TRUE(avatar->headTarget->tracking) << "the headset sets the head target's flag";
    EXPECT_GT(avatar->headTarget->head.target->confidence.rotation, 0.0f);
    EXPECT_TRUE(oculusHead->calibrated);
    EXPECT_EQ(Calibrations(), 1);

    // The headset moves by 0.1, so this is a real update with a new pose, and it still must not
    // calibrate again.
    Frame(avatar, *head, {0.0f, 1.7f, 0.1f});
    EXPECT_EQ(Calibrations(), 1) << "only the first tracked frame";
    // The calibration moved the tracking space after the head was placed, so
    // the follow is checked on the frame after it.
    engine::Transform* headBone = avatar->headTarget->head.target->transform.get();
    Vector3 eyes = oculusHead->oculusHmd->transform()->position();
    // The headset is at the eyes, so the head bone is found by going back along head2eyes, turned
    // by the head's own rotation.
    Vector3 expected = eyes - headBone->rotation() * avatar->headTarget->head2eyes;
    EXPECT_NEAR((headBone->position() - expected).magnitude(), 0.0f, 1e-3f);
}

TEST_F(OculusHeadTest, WithoutCalibrateAtStartTheFirstTrackedFrameOnlyMarksCalibrated) {
    HumanoidControl* avatar = Avatar(false);
    auto head = Head(avatar);
    Frame(avatar, *head, {0.0f, 1.7f, 0.0f});
    // The flag is set even though nothing was calibrated, so a later tracked frame is not taken
    // for the first.
    EXPECT_TRUE(dynamic_cast<OculusHead*>(head)->calibrated);
    EXPECT_FALSE(log.Contains("Calibrate"));
}

TEST_F(OculusHeadTest, WithoutAnEnabledTrackerTheHeadStaysIdle) {
    HumanoidControl* avatar = Avatar(false);
    // Switched off after the tracker has started but before the head sensor does, so the sensor
    // finds it disabled and makes no headset object. Even a fully tracked pose then leaves it
    // Unavailable.
    avatar->oculus->enabled = false;
    auto head = Head(avatar);
    Frame(avatar, *head, {0.0f, 1.7f, 0.0f});
    EXPECT_EQ(dynamic_cast<OculusHead*>(head)->oculusHmd, nullptr);
    EXPECT_EQ(head->status(), Tracker::Status::Unavailable);
}

} // namespace
} // namespace Kardel::Humanoid
