/*
 * Plays a scripted headset session against the avatar development stage and checks what the head
 * and hands follow, once with the Oculus device and once with a phone viewer. SetUp gives the test
 * its own data folder and installs the device bindings; Run then plays the script, loads the stage
 * and leaves the avatar in humanoid. Tracking is judged mainly from the stage's own log lines,
 * which the capture collects and Confidence picks apart. One report a second is expected, so the
 * frame count given to Run limits which report a test can ask for.
 */
#include "tracking/HeadsetWearer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "avatar/dev/AvatarStage.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "core/services/AvatarServices.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/io/DataFolders.h"
#include "engine/math/Mathf.h"
#include "engine/xr/HeadsetScript.h"
#include "engine/xr/XRSettings.h"
#include "tracking/oculus/OculusDevices.h"
#include "tracking/xr/EngineVRHead.h"
#include "tracking/xr/EngineXRDevices.h"

namespace Kardel::Humanoid {
namespace {

using engine::GameObject;

// The development stage with a person wearing the headset of the lab script.
class HeadsetWearerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        // The process id and the test name together keep the folders apart when several test
        // processes run at the same time.
        folder =
            std::filesystem::temp_directory_path() / ("vq-headset-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        engine::DataFolders::SetPersistentDataPath(folder);
        EngineXRDevices::Install();
        OculusDevices::Install();
        Dev::RegisterAvatarContent();
        // The result is dropped; the call is made for its effect alone.
        HeadsetWearer::StaticType();
    }
    // The world is emptied before its data folder is deleted, and the data path is cleared in
    // between so that it never points at a removed folder. Empty factories replace the installed
    // ones, so the bindings do not carry over into later tests of the same process.
    void TearDown() override {
        engine::World::Reset();
        engine::DataFolders::SetPersistentDataPath({});
        std::filesystem::remove_all(folder);
        TrackingFactories::Install({});
        TrackingServices::SetEngineVRTrackerFactory(nullptr);
    }
    // Plays the lab script with that device, the stage loading once it runs.
    void Run(const char* device, int frames) {
        // Returns void because the ASSERT macros leave the function with a plain return.
        std::string error;
        auto script = engine::HeadsetScript::Load(engine::Resources::root() / "dev" / "headset-lab.json", error);
        ASSERT_TRUE(script) << error;
        ASSERT_TRUE(engine::HeadsetScript::Play(std::move(*script)));
        engine::XRSettings::LoadDeviceByName(device);
        engine::XRSettings::SetEnabled(true);
        // The device is chosen and enabled and one frame is run before the stage loads, so the
        // stage starts with the headset session already under way.
        engine::Application::RunFrame(1.0f / 60);
        engine::SceneManager::LoadScene(Dev::AvatarStage::kSceneName, engine::LoadSceneMode::Additive);
        for (int i = 0; i < frames; ++i) engine::Application::RunFrame(1.0f / 60);
        GameObject* go = GameObject::Find("Stage Avatar");
        humanoid = go ? go->GetComponent<HumanoidControl>() : nullptr;
        ASSERT_NE(humanoid, nullptr);
    }
    // The logged confidences of a target in the stage's report at that second (1-based).
    std::string Confidence(const char* bone, int report) const {
        // Walks the captured texts in order and counts those that begin with the prefix. The " at"
        // closes the bone name, so a longer name with the same start does not match. The result is
        // what follows "confidence " (11 characters), or an empty string if there were fewer
        // reports than asked for.
        int seen = 0;
        const std::string prefix = std::string("Avatar stage: Stage Avatar target ") + bone + " at";
        for (const auto& t : log.Texts())
            if (t.rfind(prefix, 0) == 0 && ++seen == report) return t.substr(t.find("confidence ") + 11);
        return {};
    }
    std::filesystem::path folder;
    // As a member it captures from the fixture's construction on, so messages logged during SetUp
    // are in it too.
    engine::LogCapture log;
    HumanoidControl* humanoid = nullptr;
};

TEST_F(HeadsetWearerTest, TheStageAvatarFollowsTheHeadsetAndItsControllers) {
    // 720 frames of 1/60 s make 12 s, enough for the eleventh report read below.
    Run("Oculus", 60 * 12);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "oculus version: 1.44.0"));
    auto* wearer = humanoid->gameObject()->GetComponent<HeadsetWearer>();
    ASSERT_NE(wearer, nullptr);
    EXPECT_TRUE(humanoid->headTarget->engine->enabled);
    EXPECT_TRUE(humanoid->oculus->enabled);
    // Reports each second: the head and both hands tracked by the headset.
    EXPECT_EQ(Confidence("Head", 2).substr(0, 9), "0.99/1.00") << testing::PrintToString(log.Texts());
    EXPECT_EQ(Confidence("LeftHand", 2).substr(0, 9), "0.99/1.00");
    EXPECT_EQ(Confidence("RightHand", 2).substr(0, 9), "0.99/1.00");
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Calibrate")) << "the script's recentre request";
    // Taken off at 8 s: the head is no longer tracked (the camera fills in);
    // put back at 10 s, tracked again.
    EXPECT_NE(Confidence("Head", 9).substr(0, 4), "0.99");
    // Four characters cover just the first figure, so the second one may differ after the headset
    // is put back on.
    EXPECT_EQ(Confidence("Head", 11).substr(0, 4), "0.99");
    auto* head = dynamic_cast<EngineVRHead*>(humanoid->headTarget->engine.get());
    ASSERT_TRUE(head && head->cameraTransform);
    EXPECT_EQ(head->cameraTransform->parent()->gameObject()->name, "EngineVR root");
}

TEST_F(HeadsetWearerTest, OnThePhoneViewerTheCameraLeadsTheHead) {
    // 180 frames make 3 s, so the second report has been written.
    Run("cardboard", 60 * 3);
    EXPECT_FALSE(log.Contains("oculus version")) << "no headset binding";
    EXPECT_EQ(Confidence("Head", 2).substr(0, 9), "0.50/0.90") << testing::PrintToString(log.Texts());
    auto* head = dynamic_cast<EngineVRHead*>(humanoid->headTarget->engine.get());
    ASSERT_TRUE(head && head->cameraTransform);
    // The camera took the scripted centre eye's turn, and the head the camera's.
    float cameraYaw = head->cameraTransform->eulerAngles().y;
    float headYaw = humanoid->headTarget->transform()->eulerAngles().y;
    EXPECT_NEAR(headYaw, cameraYaw, 0.5f);
    // DeltaAngle takes the short way round: a yaw of 350 counts as 10 degrees away from 0, not
    // 350. With the absolute value, a turn to either side passes.
    EXPECT_GT(std::abs(engine::Mathf::DeltaAngle(0.0f, headYaw)), 1.0f) << "turned by the script";
}

} // namespace
} // namespace Kardel::Humanoid
