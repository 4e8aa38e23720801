/*
 * Runs the avatar stage scene at 60 frames a second and judges it by its log lines, by the objects
 * found in the world and by the picture it writes. Each stage test registers the content and opens
 * its log capture before loading the scene, so the first lines are caught as well. Most loops end
 * at an awaited log line and have a frame limit, so a stage that never reports fails the test
 * instead of hanging it. One test leaves the stage out and drives a scripted tracker by hand.
 */
#include "avatar/dev/AvatarStage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "avatar/dev/ScriptedTracker.h"
#include "avatar/events/Counter.h"
#include "avatar/events/TriggerEventHandler.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "core/MainScene.h"
#include "core/commands/CommandLog.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataFolders.h"
#include "engine/io/SceneFile.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Texture.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// The stage writes its picture into the data folder: each test has its own.
class AvatarStageTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder =
            std::filesystem::temp_directory_path() / ("vq-stage-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The process id and the test's name keep runs side by side apart. An earlier process may
        // have had the same id, so what it left is removed first.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::DataFolders::SetPersistentDataPath(folder);
    }
    void TearDown() override {
        // The world ends first, while the data path is still set and its folder still exists; the
        // path and the folder go after it.
        engine::World::Reset();
        engine::DataFolders::SetPersistentDataPath({});
        std::filesystem::remove_all(folder);
        WorldTest::TearDown();
    }
    std::filesystem::path folder;
};

TEST_F(AvatarStageTest, ThePawnWalksToItsMarkAndReports) {
    Dev::RegisterAvatarContent();
    engine::LogCapture log;
    engine::SceneManager::LoadScene(Dev::AvatarStage::kSceneName, engine::LoadSceneMode::Additive);
    // 300 frames are 5 s, about twice the time the walk takes.
    for (int i = 0; i < 300 && !log.Contains("Avatar stage: pawn reached"); ++i)
        engine::Application::RunFrame(1.0f / 60);
    // Place and time are compared as printed, so a change of the pawn's speed, of its start or of
    // the frame step shows here.
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Avatar stage: pawn reached (0.00, 0.00, 2.00) after 2.4 s"))
        << testing::PrintToString(log.Texts());
    EXPECT_FALSE(log.Contains(engine::LogType::Warning, "Avatar stage"));
}

TEST_F(AvatarStageTest, TheHumanoidStandsOnBothFeetWhileItsHeadCrouches) {
    Dev::RegisterAvatarContent();
    engine::LogCapture log;
    engine::SceneManager::LoadScene(Dev::AvatarStage::kSceneName, engine::LoadSceneMode::Additive);
    // Two frames past 5 s, so that the fifth report falls inside the run even if the summed steps
    // of 1/60 come out slightly short.
    for (int i = 0; i < 60 * 5 + 2; ++i) engine::Application::RunFrame(1.0f / 60);
    auto texts = log.Texts();
    int reports = 0;
    // The start values lie outside the heights a head can have here, so the first report replaces
    // both.
    float lowest = 10.0f, highest = 0.0f;
    for (const auto& t : texts) {
        float head = 0.0f;
        // sscanf returns 1 only when all the text before the number matched. A report with a foot
        // off the ground is therefore not counted, and shows as fewer than five reports.
        if (std::sscanf(t.c_str(), "Avatar stage: humanoid feet grounded/grounded, head at %f m", &head) == 1) {
            ++reports;
            lowest = std::min(lowest, head);
            highest = std::max(highest, head);
        }
    }
    EXPECT_EQ(reports, 5) << testing::PrintToString(texts);
    // Each second the six targets, and once the tracking space.
    int targetLines = 0, spaceLines = 0;
    for (const auto& t : texts) {
        // rfind from position 0 can match only at the start of the text, which makes it a test for
        // a prefix.
        if (t.rfind("Avatar stage: Stage Avatar target ", 0) == 0) ++targetLines;
        if (t.rfind("Avatar stage: tracking space ", 0) == 0) ++spaceLines;
    }
    // Six targets in each of five seconds.
    EXPECT_EQ(targetLines, 30);
    EXPECT_EQ(spaceLines, 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Avatar stage: tracking space Real World: \"Scripted\""));
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "confidence 0.98/0.98/0.00")) << "the scripted head, degraded once";
    EXPECT_GT(highest - lowest, 0.1f) << "the head crouches";
    auto* humanoid = GameObject::Find("Stage Avatar")->GetComponent<Humanoid::HumanoidControl>();
    auto* headBone = humanoid->avatarRig->GetBoneTransform(engine::HumanBodyBones::Head);
    // After the last frame the head bone must lie within 1 mm of its target, so the body has
    // followed the crouch.
    EXPECT_LT(Vector3::Distance(headBone->position(), humanoid->headTarget->transform()->position()), 1e-3f);
    EXPECT_FALSE(log.Contains(engine::LogType::Warning, "Avatar stage"));
}

TEST_F(AvatarStageTest, TheStagePictureShowsThePosedBody) {
    Dev::RegisterAvatarContent();
    engine::LogCapture log;
    engine::SceneManager::LoadScene(Dev::AvatarStage::kSceneName, engine::LoadSceneMode::Additive);
    // The data folder set in SetUp is where the stage has to write, and the log line below must
    // name exactly this file.
    const std::filesystem::path path = folder / Dev::AvatarStage::kPictureName;
    // Stop at the frame that wrote the picture: the humanoid walks on afterwards.
    for (int i = 0; i < 60 * 2 + 30 && !log.Contains(engine::LogType::Log, "Avatar stage: picture written"); ++i)
        engine::Application::RunFrame(1.0f / 60);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Avatar stage: picture written to " + path.string()))
        << testing::PrintToString(log.Texts());
    auto bytes = engine::DataFolders::ReadAllText(path);
    ASSERT_TRUE(bytes.has_value());
    // The size of 1 × 1 is a placeholder until LoadImage puts in the picture's own.
    engine::Texture2D picture(1, 1);
    ASSERT_TRUE(picture.LoadImage(std::vector<std::uint8_t>(bytes->begin(), bytes->end())));
    // The pixel positions below are worked out for 640 × 480, so another width stops the test
    // here.
    ASSERT_EQ(picture.width(), 640);
    // The stage avatar's thigh, where the posed bones put it, is drawn over the background.
    auto* camera = GameObject::Find("Stage Camera")->GetComponent<engine::Camera>();
    auto* humanoid = GameObject::Find("Stage Avatar")->GetComponent<Humanoid::HumanoidControl>();
    engine::Animator* rig = humanoid->avatarRig.get();
    // Halfway between the hip and knee joints the point lies well inside the leg, where a small
    // shift of the outline does not matter.
    Vector3 thigh = (rig->GetBoneTransform(engine::HumanBodyBones::LeftUpperLeg)->position() +
                     rig->GetBoneTransform(engine::HumanBodyBones::LeftLowerLeg)->position()) *
                    0.5f;
    Vector3 vp = camera->WorldToViewportPoint(thigh);
    // A point behind the camera has no meaningful place in the picture.
    ASSERT_GT(vp.z, 0.0f);
    // The picture is 4:3 whatever the camera's own aspect: the same height of view, narrower.
    float x = 0.5f + (vp.x - 0.5f) * camera->aspect() / (640.0f / 480.0f);
    // The offset from the middle is rescaled, the middle itself stays: with a camera aspect of
    // 16:9, vp.x = 0.6 becomes 0.5 + 0.1 * 1.778 / 1.333 = 0.633, which is column 405.
    engine::Color32 body = picture.GetPixel32(static_cast<int>(x * 640), static_cast<int>(vp.y * 480));
    // A pixel two in from both edges stands for the background. Only a difference is asked for, so
    // the body's colour and lighting may change.
    engine::Color32 corner = picture.GetPixel32(2, 477);
    EXPECT_NE(body, corner);
}

TEST_F(AvatarStageTest, ScriptedTrackerWritesInTheTrackingSpace) {
    auto* humanoid = GameObject::Create("Humanoid")->AddComponent<Humanoid::HumanoidControl>();
    // Without gravity the frame below leaves the humanoid at the height the expected positions
    // count on.
    humanoid->useGravity = false;
    humanoid->transform()->SetPositionAndRotation({2, 0, 0}, Quaternion::AngleAxis(90, Vector3::up));
    Humanoid::HumanoidTarget::TargetedBone head;
    head.target->transform = GameObject::Create("Head")->transform();
    Dev::ScriptedTracker tracker;
    tracker.Add(&head, [](float time) -> std::optional<Dev::ScriptedTracker::Pose> {
        if (time > 1.0f) return std::nullopt;
        return Dev::ScriptedTracker::Pose{{0, 1.6f, 0.5f}, Quaternion::identity};
    });
    tracker.StartTracker(humanoid);
    ASSERT_TRUE(tracker.trackerTransform);
    // The tracker's transform hangs below the avatar's real-world transform, and so poses given in
    // tracking space turn and move with the avatar.
    ASSERT_EQ(tracker.trackerTransform->parent(), humanoid->realWorld());
    EXPECT_EQ(tracker.trackerTransform->gameObject()->name, "Scripted");
    engine::Application::RunFrame(0.1f);
    tracker.UpdateTracker();
    // The turn of 90 degrees about up takes z into x: the pose (0, 1.6, 0.5) in a space standing
    // at (2, 0, 0) lands at (2 + 0.5, 1.6, 0).
    EXPECT_LT(Vector3::Distance(head.target->transform->position(), {2.5f, 1.6f, 0}), 1e-5f);
    EXPECT_TRUE(head.target->transform->rotation() == Quaternion::AngleAxis(90, Vector3::up));
    EXPECT_FLOAT_EQ(head.target->confidence.position, 0.99f);
    EXPECT_FLOAT_EQ(head.target->confidence.rotation, 0.99f);
    // The avatar moves: the pose travels with its tracking space.
    humanoid->transform()->SetPosition({2, 0, 3});
    // No frame runs in between, so the update itself must read where the space is now; only z
    // changes, from 0 to 3.
    tracker.UpdateTracker();
    EXPECT_LT(Vector3::Distance(head.target->transform->position(), {2.5f, 1.6f, 3}), 1e-5f);
}

TEST_F(AvatarStageTest, TheWalkingPawnEntersTheZoneOnce) {
    Dev::RegisterAvatarContent();
    engine::SceneFile::RegisterFolder(engine::Resources::root() / "scenes");
    MainScene::BuildManagers(*engine::SceneManager::GetActiveScene());
    CommandLog::SetEnabled(true);
    engine::Application::RunFrame(1.0f / 60);
    // The capture opens after the managers' first frame, so commands run before the stage was
    // loaded are not counted.
    engine::LogCapture log;
    engine::SceneManager::LoadScene(Dev::AvatarStage::kSceneName, engine::LoadSceneMode::Additive);
    for (int i = 0; i < 300 && !log.Contains("Avatar stage: pawn reached"); ++i)
        engine::Application::RunFrame(1.0f / 60);
    // The switch is not tied to this test's world, so it is turned off before an ASSERT can leave
    // the test early.
    CommandLog::SetEnabled(false);
    auto* counter = GameObject::Find("Counter");
    ASSERT_NE(counter, nullptr) << testing::PrintToString(log.Texts());
    auto* zone = GameObject::Find("Stage Zone")->GetComponent<TriggerEventHandler>();
    ASSERT_EQ(zone->triggerHandlers.events.size(), 1u);
    EXPECT_EQ(zone->triggerHandlers.events[0]->functionCall.targetGameObject.get(), counter);
    // A value of 1 shows that the call ran at the entry and not again in each frame spent inside
    // the zone.
    EXPECT_EQ(counter->GetComponent<Counter>()->value(), 1);
    int executed = 0;
    // Each comparison adds 0 or 1, so this counts the lines that name the command, not how often a
    // line names it.
    for (const auto& text : log.Texts()) executed += text.find("SetViewMode") != std::string::npos;
    EXPECT_EQ(executed, 1) << testing::PrintToString(log.Texts());
}

} // namespace
} // namespace vqtest

namespace vqtest {
namespace {

TEST(AvatarStageWalkTest, TheHumanoidWalksTwoMetresByMoveAndStops) {
    // This test does not use the fixture, so it has to empty the world itself, before the stage
    // and after it.
    engine::World::Reset();
    Kardel::Dev::RegisterAvatarContent();
    engine::LogCapture log;
    engine::SceneManager::LoadScene(Kardel::Dev::AvatarStage::kSceneName, engine::LoadSceneMode::Additive);
    for (int i = 0; i < 60 * 5 && !log.Contains("Avatar stage: stopped at"); ++i)
        engine::Application::RunFrame(1.0f / 60);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Avatar stage: walking"));
    float x = 0, y = 0, z = 0;
    char feet[32] = {};
    bool found = false;
    // The set takes at most 31 characters, which leaves room for the end mark in the buffer of 32.
    // It stops at the first character that is neither a lower-case letter nor a space. All four
    // values must be read for the line to count.
    for (const auto& t : log.Texts())
        if (std::sscanf(t.c_str(), "Avatar stage: stopped at (%f, %f, %f), feet %31[a-z ]", &x, &y, &z, feet) == 4)
            found = true;
    ASSERT_TRUE(found) << testing::PrintToString(log.Texts());
    EXPECT_NEAR(z, 2.0f, 0.1f);
    EXPECT_NEAR(y, 0.0f, 0.02f);
    EXPECT_STREQ(feet, "grounded");
    engine::World::Reset();
}

} // namespace
} // namespace vqtest
