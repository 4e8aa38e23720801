// The avatar stage with the interaction library: its humanoid with physics
// walks into the wall and presses a hand onto a table.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "avatar/dev/AvatarStage.h"
#include "avatar/neighbours/HandInteraction.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "core/services/AvatarServices.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataFolders.h"
#include "interaction/InteractionLibrary.h"
#include "support/WorldTest.h"
#include "tracking/animators/AnimatorFactories.h"
#include "tracking/xr/EngineXRDevices.h"

namespace vqtest {
namespace {

using namespace engine;

// The stage writes its picture into the data folder: the test has its own.
class PhysicsStageTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The process id in the name keeps two test processes that run at once from sharing one
        // folder and deleting it under each other.
        folder = std::filesystem::temp_directory_path() / ("vq-physics-stage-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        DataFolders::SetPersistentDataPath(folder);
    }
    void TearDown() override {
        World::Reset();
        // The path is cleared before the folder goes, so the engine is not left pointing at a
        // deleted directory.
        DataFolders::SetPersistentDataPath({});
        std::filesystem::remove_all(folder);
        WorldTest::TearDown();
    }
    std::filesystem::path folder;
};

TEST_F(PhysicsStageTest, ThePhysicsAvatarStopsAtTheWallAndItsHandOnTheTable) {
    Kardel::InteractionLibrary::Install();
    Kardel::Humanoid::AnimatorFactories::Install();
    Kardel::Humanoid::EngineXRDevices::Install();
    // Content is registered before LoadScene, which asks for the stage by name.
    Kardel::Dev::RegisterAvatarContent();
    LogCapture log;
    SceneManager::LoadScene(Kardel::Dev::AvatarStage::kSceneName, LoadSceneMode::Additive);
    // At most 480 frames of 1/60 s, so 8 simulated seconds; the loop ends early once the awaited
    // line is logged.
    for (int i = 0; i < 60 * 8 && !log.Contains("Avatar stage: out of the pillar"); ++i)
        Application::RunFrame(1.0f / 60);

    int met = 0;
    // The checked values start outside what the checks accept, so a log line that never appears
    // fails its check: stoppedZ stays 10 against a limit of 1.5, hand stays -1 against -0.01.
    float nx = 0, ny = 0, nz = 0, hand = -1, below = -1, stoppedZ = 10, inside = -1, outside = -1;
    for (const std::string& t : log.Texts()) {
        float x, y, z;
        if (std::sscanf(t.c_str(), "Avatar stage: physics avatar met the wall at (%f, %f, %f), normal (%f, %f, %f)", &x,
                        &y, &z, &nx, &ny, &nz) == 6)
            ++met;
        // No count is needed here: on a line with other text sscanf stops at the first differing
        // character, which comes before any %f, and leaves the variables as they were.
        std::sscanf(t.c_str(), "Avatar stage: physics avatar stopped at (%f, %f, %f)", &x, &y, &stoppedZ);
        std::sscanf(t.c_str(), "Avatar stage: inside the pillar, the view at alpha %f", &inside);
        std::sscanf(t.c_str(), "Avatar stage: out of the pillar, the view at alpha %f", &outside);
        std::sscanf(t.c_str(), "Avatar stage: right hand %f m above the table top, its target %f m below it", &hand,
                    &below);
    }
    EXPECT_EQ(met, 1) << "logged once" << testing::PrintToString(log.Texts());
    EXPECT_NEAR(nz, -1.0f, 1e-2f);
    EXPECT_LT(stoppedZ, 1.5f) << "short of the wall's face";
    EXPECT_GT(stoppedZ, 1.0f) << "walked up to it";
    // The hand may sink 1 cm or hover 2 cm, although its target lies 10 cm below the table top.
    EXPECT_GT(hand, -0.01f) << "on the table top, not through it";
    EXPECT_LT(hand, 0.02f);
    EXPECT_NEAR(below, 0.1f, 1e-3f);
    EXPECT_TRUE(log.Contains(LogType::Log, "Fade Out"));
    EXPECT_EQ(inside, 1.0f) << "black 0.3 s after the pillar came";
    EXPECT_TRUE(log.Contains(LogType::Log, "Fade In"));
    EXPECT_EQ(outside, 0.0f);
    // Clears the static registrations, so that later tests in this process do not inherit them.
    Kardel::Humanoid::HandInteraction::Install(nullptr);
    Kardel::TrackingFactories::Install({});
    TrackingServices::SetEngineVRTrackerFactory(nullptr);
}

} // namespace
} // namespace vqtest
