// The joystick spawner on a scripted joystick name list.
#include "tracking/input/GameControllerSpawner.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/tracking_data/Controllers.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel;
using engine::GameObject;
using Humanoid::HumanoidControl;
using Humanoid::HumanoidSpawner;

// The tests change a scripted list of joystick names and let time pass in steps of 0.1 s, ten
// frames to each check of the spawner. A name that appears makes the spawner copy the prefab, bind
// the copy to the controller of the same index and record it in spawnedHumanoids and
// joystickAssignment; a name that goes removes the copy and frees the slot. The count in
// HumanoidSpawner is shared by all spawners and limits how many avatars there can be. Log messages
// are collected so that disconnects can be counted.
constexpr float kStep = 0.1f;

class GameControllerSpawnerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The sink holds a pointer to this fixture, so TearDown has to put the old one back before
        // the fixture goes away.
        old = engine::Debug::SetSink([this](engine::LogType, std::string_view m) { logs.emplace_back(m); });
        input = &engine::ScriptedInput::Install();
        prefab = GameObject::Create("Pad Avatar");
        // Far from the spawn points, so the template itself does not occupy one of them.
        prefab->transform()->SetPosition({100, 0, 100});
        engine::BuildTestAvatar(*prefab, {});
        prefab->AddComponent<HumanoidControl>();
    }
    void TearDown() override {
        engine::Debug::SetSink(old);
        WorldTest::TearDown();
    }
    // The names show from the next frame's poll on.
    void Names(std::vector<std::string> names) {
        input->SetJoystickNames(std::move(names));
        // This frame moves time on by 0.1 s, which the tests on timing have to count.
        engine::Application::RunFrame(kStep);
    }
    // Enabled at once; the first check runs inside the call.
    GameControllerSpawner* Spawner(Kardel::Spawner::SpawnMethod method = Kardel::Spawner::SpawnMethod::RoundRobin) {
        GameObject* go = GameObject::Create("Joystick Spawner");
        for (int i = 0; i < 2; ++i) {
            GameObject* point = GameObject::Create("Point");
            // The points lie 3 apart, so two avatars at least 2.9 apart must stand on different
            // ones.
            point->transform()->SetPosition({3.0f * i, 0, 0});
            points.emplace_back(point->AddComponent<SpawnPoint>());
        }
        // Kept inactive while it is filled in: the first check runs on enabling and needs the
        // prefab, the points and the method to be set already.
        go->SetActive(false);
        auto* spawner = go->AddComponent<GameControllerSpawner>();
        spawner->prefab = prefab;
        spawner->spawnPoints = points;
        spawner->spawnMethod = method;
        go->SetActive(true);
        return spawner;
    }
    void Seconds(float s) {
        // The small margin absorbs the rounding in the summed steps, so 1.0 runs ten frames and
        // not an eleventh.
        for (float t = 0; t < s - 1e-4f; t += kStep) engine::Application::RunFrame(kStep);
    }
    // Counts the log lines that equal the disconnect message as a whole; other messages do not
    // matter.
    int Disconnects() const {
        int n = 0;
        for (const auto& l : logs) n += l == GameControllerSpawner::kJoystickDisconnected;
        return n;
    }

    engine::ScriptedInput* input = nullptr;
    GameObject* prefab = nullptr;
    std::vector<engine::Ref<SpawnPoint>> points;
    std::vector<std::string> logs;
    engine::Debug::Sink old;
};

// The first avatar exists as soon as Spawner returns, because enabling checks at once. The second
// name has to wait for the next check, and 0.1 s in Names plus one second covers it.
TEST_F(GameControllerSpawnerTest, EachNewJoystickGetsAnAvatarOnItsControllerAtAFreePoint) {
    Names({"Xbox Controller"});
    GameControllerSpawner* spawner = Spawner();
    HumanoidControl* first = spawner->spawnedHumanoids[0].get();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->gameObject(), prefab);
    EXPECT_EQ(first->controller, Controllers::GetController(0));
    EXPECT_TRUE(first->gameControllerEnabled);
    EXPECT_EQ(spawner->joystickAssignment[0], 0);
    EXPECT_EQ(HumanoidSpawner::nHumanoids(), 1);

    Names({"Xbox Controller", "Xbox Controller"});
    Seconds(1.0f);
    HumanoidControl* second = spawner->spawnedHumanoids[1].get();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameControllerIndex, 1);
    EXPECT_EQ(second->controller, Controllers::GetController(1));
    // Slots without a joystick hold -1. The parentheses keep the commas of the initialiser from
    // splitting the macro's arguments.
    EXPECT_EQ(spawner->joystickAssignment, (std::array<int, 4>{0, 1, -1, -1}));
    EXPECT_EQ(HumanoidSpawner::nHumanoids(), 2);
    // Round robin over two free points: the second avatar stands on the other one.
    EXPECT_GT(engine::Vector3::Distance(first->transform()->position(), second->transform()->position()), 2.9f);
}

TEST_F(GameControllerSpawnerTest, AnUnpluggedJoystickLosesItsAvatarAndTheSlotIsTakenAgain) {
    Names({"Pad A", "Pad B"});
    GameControllerSpawner* spawner = Spawner();
    Seconds(1.0f);
    // A Ref turns false once its avatar is destroyed, where a raw pointer would dangle. The slot
    // in the spawner is checked separately, since it must be cleared as well.
    engine::Ref<HumanoidControl> second = spawner->spawnedHumanoids[1];
    ASSERT_TRUE(second);

    // An unplugged joystick leaves an empty name behind, so the list keeps its length and the
    // other pad its index. A new name at that index later gets the freed slot 1 again.
    Names({"Pad A", ""});
    Seconds(1.0f);
    EXPECT_EQ(Disconnects(), 1);
    EXPECT_FALSE(second);
    EXPECT_FALSE(spawner->spawnedHumanoids[1]);
    EXPECT_EQ(spawner->joystickAssignment[1], -1);
    EXPECT_EQ(HumanoidSpawner::nHumanoids(), 1);
    ASSERT_TRUE(spawner->spawnedHumanoids[0]);

    Names({"Pad A", "Pad C"});
    Seconds(1.0f);
    ASSERT_TRUE(spawner->spawnedHumanoids[1]);
    EXPECT_EQ(spawner->spawnedHumanoids[1]->gameControllerIndex, 1);
    EXPECT_EQ(HumanoidSpawner::nHumanoids(), 2);
}

// Here the list gets shorter instead of holding an empty name, so the spawner must also look at
// slots beyond its end. An empty list in turn removes the last avatar.
TEST_F(GameControllerSpawnerTest, AJoystickDroppedOffTheEndOfTheListCountsAsGone) {
    Names({"Pad A", "Pad B"});
    GameControllerSpawner* spawner = Spawner();
    Seconds(1.0f);
    ASSERT_TRUE(spawner->spawnedHumanoids[1]);
    Names({"Pad A"});
    Seconds(1.0f);
    EXPECT_EQ(Disconnects(), 1);
    EXPECT_FALSE(spawner->spawnedHumanoids[1]);
    EXPECT_TRUE(spawner->spawnedHumanoids[0]);
    EXPECT_EQ(HumanoidSpawner::nHumanoids(), 1);
    Names({});
    Seconds(1.0f);
    EXPECT_EQ(HumanoidSpawner::nHumanoids(), 0);
}

TEST_F(GameControllerSpawnerTest, SinglePlayerGivesOnlyTheFirstJoystickAnAvatar) {
    Names({"Pad A", "Pad B"});
    GameControllerSpawner* spawner = Spawner(Kardel::Spawner::SpawnMethod::SinglePlayer);
    // Long enough for several checks, so the second joystick is refused again and again and not
    // just late.
    Seconds(3.0f);
    EXPECT_TRUE(spawner->spawnedHumanoids[0]);
    EXPECT_FALSE(spawner->spawnedHumanoids[1]);
    EXPECT_EQ(spawner->joystickAssignment[1], -1);
    EXPECT_EQ(HumanoidSpawner::nHumanoids(), 1);
}

// The count is returned by reference, so the test can set it without making avatars. At 4 nothing
// is spawned and the count stays; at 3 one more fits and brings it to 4.
TEST_F(GameControllerSpawnerTest, NoAvatarOnceFourAreCounted) {
    GameControllerSpawner* spawner = Spawner();
    HumanoidSpawner::nHumanoids() = 4;
    spawner->OnJoystickAppears(0);
    EXPECT_FALSE(spawner->spawnedHumanoids[0]);
    EXPECT_EQ(HumanoidSpawner::nHumanoids(), 4);
    HumanoidSpawner::nHumanoids() = 3;
    spawner->OnJoystickAppears(0);
    EXPECT_TRUE(spawner->spawnedHumanoids[0]);
    EXPECT_EQ(HumanoidSpawner::nHumanoids(), 4);
}

TEST_F(GameControllerSpawnerTest, ChecksOnceASecondAndNotAtStart) {
    GameControllerSpawner* spawner = Spawner();
    spawner->spawnAtStart = true;
    engine::Application::RunFrame(kStep);
    // The search also finds the template, so a size of 1 means that nothing was spawned despite
    // spawnAtStart.
    EXPECT_EQ(engine::FindObjectsOfType<HumanoidControl>().size(), 1u) << "only the template";
    Names({"Pad A"}); // 0.2 s after the first check
    // This reaches 0.9 s after the first check, still too early for the second; the 0.2 s that
    // follow lead past it to 1.1 s.
    Seconds(0.7f);
    EXPECT_FALSE(spawner->spawnedHumanoids[0]);
    Seconds(0.2f);
    EXPECT_TRUE(spawner->spawnedHumanoids[0]);
}

// While disabled, three seconds with a joystick present give no avatar. Enabling again checks at
// once instead of waiting out the rest of a second.
TEST_F(GameControllerSpawnerTest, DisablingEndsTheCheckAndEnablingStartsANewOne) {
    GameControllerSpawner* spawner = Spawner();
    spawner->SetEnabled(false);
    Names({"Pad A"});
    Seconds(3.0f);
    EXPECT_FALSE(spawner->spawnedHumanoids[0]);

    spawner->SetEnabled(true); // checks at once
    EXPECT_TRUE(spawner->spawnedHumanoids[0]);
    // Off and on within a second: still one check a second, not two.
    spawner->SetEnabled(false);
    spawner->SetEnabled(true);
    // Two new names at once tell the number of checks, since one check gives an avatar to one new
    // joystick. After 1.1 s Pad B has its avatar and Pad C has none; a second check running
    // alongside would have served both.
    Names({"Pad A", "Pad B", "Pad C"});
    Seconds(1.0f);
    EXPECT_TRUE(spawner->spawnedHumanoids[1]);
    EXPECT_FALSE(spawner->spawnedHumanoids[2]);
    Seconds(1.0f);
    EXPECT_TRUE(spawner->spawnedHumanoids[2]);
}

} // namespace
} // namespace vqtest
