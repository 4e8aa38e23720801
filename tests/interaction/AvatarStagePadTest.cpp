// The avatar stage with its pad scene and the scripted pad of
// assets/dev/pad-walk.json: the pad walks an avatar, puts a tagged tool box
// on a shelf socket and lets it fall back, is refused an untagged box,
// drives a lever to its ends, and joysticks come and go as avatars.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "avatar/dev/AvatarStage.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/InteractionParts.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/DataFolders.h"
#include "engine/io/SceneFile.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Texture.h"
#include "interaction/InteractionLibrary.h"
#include "interaction/RigidbodyDisabled.h"
#include "support/WorldTest.h"
#include "tracking/animators/AnimatorFactories.h"
#include "tracking/input/GameControllerSpawner.h"
#include "tracking/input/InputFactories.h"

namespace vqtest {
namespace {

using engine::GameObject;
using engine::Rigidbody;

// Sets up what the stage scene needs: a data folder of its own, the animator, input and
// interaction factories, and the scene files. The factories are process-wide, so the fixture saves
// the tracking factories and interaction parts and puts them back afterwards.
class AvatarStagePadTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The process id in the name keeps test processes that run side by side out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("vq-stage-pad-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        engine::DataFolders::SetPersistentDataPath(folder);
        // Read before the Install calls below, so that TearDown restores the state from before
        // this test and not the one it made.
        previousTracking = Kardel::TrackingFactories::installed();
        previousParts = Kardel::InteractionParts::installed();
        Kardel::Humanoid::AnimatorFactories::Install();
        Kardel::Input::InputFactories::Install();
        Kardel::InteractionLibrary::Install();
        Kardel::Dev::RegisterAvatarContent();
        engine::SceneFile::RegisterFolder(engine::Resources::root() / "scenes");
    }
    void TearDown() override {
        // The objects go first, while the factories they were made with are still installed and
        // their folder still exists.
        engine::World::Reset();
        Kardel::TrackingFactories::Install(previousTracking);
        Kardel::InteractionParts::Install(previousParts);
        engine::DataFolders::SetPersistentDataPath({});
        std::filesystem::remove_all(folder);
        WorldTest::TearDown();
    }
    // Takes a point on the engine's clock, not a duration: Until(4.0f) after Until(3.4f) runs
    // about 0.6 s, some 36 frames. A time already reached runs no frame.
    static void Until(float seconds) {
        while (engine::Time::time() < seconds) engine::Application::RunFrame(1.0f / 60);
    }
    static GameObject* Find(const char* name) { return GameObject::Find(name); }

    std::filesystem::path folder;
    Kardel::TrackingFactories previousTracking;
    Kardel::InteractionParts previousParts;
};

TEST_F(AvatarStagePadTest, ThePadDrivesTheStage) {
    std::string error;
    auto script = engine::InputScript::Load(engine::Resources::root() / "dev" / "pad-walk.json", error);
    ASSERT_TRUE(script) << error;
    // The scripted input and its script are in place before the scene loads, so the first frame
    // run by Until already reads the pad.
    engine::ScriptedInput::Install();
    engine::InputScript::Play(std::move(*script));
    // Captures from before the load on, so messages logged while the scene is built are there to
    // be checked too.
    engine::LogCapture log;
    engine::SceneManager::LoadScene(Kardel::Dev::AvatarStage::kSceneName, engine::LoadSceneMode::Additive);
    Until(0.5f);
    GameObject* walker = Find(Kardel::Dev::AvatarStage::kPadAvatarName);
    GameObject* box = Find("Tool Box");
    GameObject* shelf = Find("Tool Shelf");
    GameObject* lever = Find("Tool Lever");
    // Stops the test here if one is missing, because the pointers are used without further checks
    // below.
    ASSERT_TRUE(walker && box && shelf && lever && Find("Pad Input"));
    const engine::Vector3 start = walker->transform()->position();

    // The time lies before the first button press at 3.5 s, so the walk and the resting box are
    // looked at undisturbed.
    Until(3.4f);
    EXPECT_NEAR(walker->transform()->position().z - start.z, 2.0f, 0.3f) << "the left stick walked it";
    // Kept as the reference height for the fall after the release.
    const float boxFloor = box->transform()->position().y;
    EXPECT_NEAR(boxFloor, 0.9f, 0.03f) << "resting on the table";

    Until(4.0f); // button 1 at 3.5 s: attach
    EXPECT_EQ(box->transform()->parent(), shelf->transform());
    // Parking takes the Rigidbody component off the box and leaves a RigidbodyDisabled in its
    // place, so a body pointer fetched before the attach would no longer be usable.
    EXPECT_EQ(box->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(box->GetComponent<Kardel::RigidbodyDisabled>(), nullptr) << "parked";
    EXPECT_TRUE(log.Contains("Avatar stage: tool on the shelf"));

    Until(5.4f); // button 2 at 4.5 s: release, then the fall
    // The release adds a new Rigidbody, hence the fresh lookup. Its drag and mass show that the
    // settings survived the time in the socket.
    auto* body = box->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->drag(), 0.5f) << "settings back";
    EXPECT_FLOAT_EQ(body->mass(), 1.0f);
    EXPECT_EQ(box->transform()->parent(), nullptr);
    EXPECT_NEAR(box->transform()->position().y, boxFloor, 0.03f) << "fell back to the table";
    EXPECT_TRUE(log.Contains("Avatar stage: tool released"));

    Until(6.0f); // button 3 at 5.5 s: the untagged box
    EXPECT_TRUE(log.Contains("Tool Shelf: Attach failed. Handle Plain Grip (Handle) does not have the right tag"));
    EXPECT_EQ(Find("Plain Box")->transform()->parent(), nullptr);
    auto* spawner = Find("Pad Spawner")->GetComponent<Kardel::GameControllerSpawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_TRUE(spawner->spawnedHumanoids[1]) << "the second name's avatar";
    // The reference is kept past the disconnect: it tests false once the avatar is destroyed,
    // which is checked after 8.5 s.
    engine::Ref<Kardel::Humanoid::HumanoidControl> second = spawner->spawnedHumanoids[1];
    EXPECT_EQ(second->gameControllerIndex, 1);

    // The same message is looked for again a second later. Absent now and present then, it must
    // come from the stick movement in between.
    EXPECT_FALSE(log.Contains("Avatar stage: lever at its end")) << "not before it gets there";
    Until(7.0f); // right stick right from 6 s
    EXPECT_NEAR(lever->transform()->position().x, 5.8f, 0.01f) << "stopped at its end";
    EXPECT_TRUE(log.Contains("Avatar stage: lever at its end"));
    Until(8.5f); // left from 7 s; the second name empties
    // From 5.8 back to 5.4, so the lever has travelled 0.4 m to its other end.
    EXPECT_NEAR(lever->transform()->position().x, 5.4f, 0.01f);
    EXPECT_TRUE(log.Contains(Kardel::GameControllerSpawner::kJoystickDisconnected));
    EXPECT_FALSE(second);

    // Spawning copies the template's humanoid afresh: nothing to warn about.
    EXPECT_FALSE(log.Contains("cannot be copied")) << testing::PrintToString(log.Texts());
    // The pad-walked avatar's hands swing with its steps.
    auto* padHumanoid = walker->GetComponent<Kardel::Humanoid::HumanoidControl>();
    // Read from the avatar's own hand targets, so it tests the state the walk left and not a log
    // line.
    EXPECT_TRUE(padHumanoid->leftHandTarget->GetArmSwing());
    EXPECT_TRUE(padHumanoid->rightHandTarget->GetArmSwing());
}

// With the leg animator stepping, a foot may be lifted when the walk stops:
// the report waits for it to land.
TEST_F(AvatarStagePadTest, TheSteppingHumanoidIsReportedStoppedWithBothFeetDown) {
    engine::LogCapture log;
    engine::SceneManager::LoadScene(Kardel::Dev::AvatarStage::kSceneName, engine::LoadSceneMode::Additive);
    // Ends at the first report, or after 360 frames (6 s) without one. In that case stopped stays
    // empty and the check below fails with the whole log printed.
    for (int i = 0; i < 60 * 6 && !log.Contains("Avatar stage: stopped at"); ++i)
        engine::Application::RunFrame(1.0f / 60);
    std::string stopped;
    // rfind with position 0 matches at the start of the text alone, so this is a prefix test.
    for (const auto& t : log.Texts())
        if (t.rfind("Avatar stage: stopped at", 0) == 0) stopped = t;
    EXPECT_NE(stopped.find(", feet grounded"), std::string::npos) << testing::PrintToString(log.Texts());
    auto* humanoid = Find("Stage Avatar")->GetComponent<Kardel::Humanoid::HumanoidControl>();
    // The report is a text written by the stage; this asks the feet themselves, in the frame in
    // which the loop ended.
    EXPECT_TRUE(humanoid->leftFootTarget->ground && humanoid->rightFootTarget->ground);
}

// With the application's animators: the scripted hands are not the idle arms'.
TEST_F(AvatarStagePadTest, TheHumanoidWavesAndReachesBeyondItsArm) {
    engine::LogCapture log;
    engine::SceneManager::LoadScene(Kardel::Dev::AvatarStage::kSceneName, engine::LoadSceneMode::Additive);
    std::vector<float> left, right;
    auto* humanoid = GameObject::Find("Stage Avatar")->GetComponent<Kardel::Humanoid::HumanoidControl>();
    Kardel::Humanoid::HandTarget* l = humanoid->leftHandTarget.get();
    bool raised = false;
    // 362 frames are a little over 6 s; the two extra frames leave room for the last of the six
    // reports counted below.
    for (int i = 0; i < 60 * 6 + 2; ++i) {
        engine::Application::RunFrame(1.0f / 60);
        // Index 180 is reached after 181 frames, about 3 s into the run.
        if (i == 60 * 3) {
            // Mid-reach: the picture of the posed arms.
            auto* camera = GameObject::Find("Stage Camera")->GetComponent<engine::Camera>();
            auto picture = engine::OffscreenRenderer::Capture(*camera, 320, 240);
            auto png = picture ? picture->EncodeToPNG() : std::nullopt;
            // A capture that failed and an encoding that failed both arrive here as an empty
            // optional, and the test stops before png is dereferenced.
            ASSERT_TRUE(png.has_value());
            std::ofstream(testing::TempDir() + "avatar_stage_arms.png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
            // Sampled in this one frame: the hand bone has to be more than 20 cm above the upper
            // arm bone.
            raised = l->hand.bone->transform->position().y > l->upperArm.bone->transform->position().y + 0.2f;
        }
    }
    for (const auto& t : log.Texts()) {
        float a = 0, b = 0;
        // sscanf returns how many numbers it converted, so 2 picks the lines that carry both
        // distances and skips the other messages.
        if (std::sscanf(t.c_str(), "Avatar stage: hands %f m (left) and %f m (right) from their targets", &a, &b) ==
            2) {
            left.push_back(a);
            right.push_back(b);
        }
    }
    // The count also guards the lines below, since max_element on an empty list gives an iterator
    // that must not be dereferenced.
    ASSERT_EQ(left.size(), 6u) << testing::PrintToString(log.Texts());
    EXPECT_LT(*std::max_element(left.begin(), left.end()), 0.01f) << "the wave is within reach";
    // The right hand has to do both within the six reports: come within 1 cm of its target once,
    // and be left more than 20 cm short of it at another time.
    EXPECT_LT(*std::min_element(right.begin(), right.end()), 0.01f);
    EXPECT_GT(*std::max_element(right.begin(), right.end()), 0.2f) << "the reach overshoots";
    EXPECT_TRUE(raised) << "the waving hand is above the shoulder";
}

} // namespace
} // namespace vqtest
