/*
 * Exercises HumanoidSpawner from choosing a point to creating and destroying the copy. The fixture
 * swaps the debug sink to collect log texts, creates a spawner with an empty point list, and has
 * helpers that place points and build templates. The spawning tests set a prefab and then look at
 * the returned pointer, the copy or the log. A table drives GetSpawnPointIndex for the spawn
 * methods, and the last test uses FindSpawnPointIndex, which also passes over blocked points.
 */
#include "avatar/humanoid/HumanoidSpawner.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/anim/TestAvatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "support/WorldTest.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Kardel::Spawner;
using Kardel::SpawnPoint;
using Kardel::Humanoid::HumanoidControl;
using Kardel::Humanoid::HumanoidSpawner;

class HumanoidSpawnerTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The previous sink is kept for TearDown, because the lambda captures this and must not
        // stay installed once the fixture is gone. The message is copied into a string, as a
        // string_view does not own its text.
        old = engine::Debug::SetSink([this](engine::LogType, std::string_view m) { logs.emplace_back(m); });
        spawner = GameObject::Create("Spawner")->AddComponent<HumanoidSpawner>();
        spawner->spawnPoints.clear();
    }
    void TearDown() override {
        engine::Debug::SetSink(old);
        WorldTest::TearDown();
    }
    // Replaces the list with n points spaced 3 apart along x, so Points(3) puts them at x = 0, 3
    // and 6. Index 0 is therefore at the origin, which other tests rely on.
    void Points(int n) {
        spawner->spawnPoints.clear();
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("Point");
            go->transform()->SetPosition({3.0f * i, 0, 0});
            spawner->spawnPoints.emplace_back(go->AddComponent<SpawnPoint>());
        }
    }
    // A standing humanoid far from the points, the template of the copies.
    static GameObject* AvatarTemplate(bool withHumanoid) {
        GameObject* root = GameObject::Create("Avatar");
        root->transform()->SetPosition({100, 0, 100});
        engine::BuildTestAvatar(*root, {});
        if (withHumanoid) root->AddComponent<HumanoidControl>();
        return root;
    }
    bool Logged(std::string_view m) const {
        for (const auto& l : logs)
            if (l == m) return true;
        return false;
    }

    HumanoidSpawner* spawner = nullptr;
    std::vector<std::string> logs;
    engine::Debug::Sink old;
};

TEST_F(HumanoidSpawnerTest, SpawnsACopyOfTheTemplateAtAFreePoint) {
    Points(1);
    spawner->prefab = AvatarTemplate(true);
    spawner->spawnMethod = Spawner::SpawnMethod::Random;
    HumanoidControl* humanoid = spawner->SpawnHumanoid();
    ASSERT_NE(humanoid, nullptr);
    EXPECT_NE(humanoid->gameObject(), spawner->prefab.get());
    // The one point lies at the origin, so a copy left at the template's place, (100, 0, 100),
    // would fail here.
    EXPECT_LT(humanoid->transform()->position().magnitude(), 1e-4f);
    engine::Application::RunFrame(1.0f / 60);

    GameObject* object = spawner->SpawnObject();
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetComponent<HumanoidControl>(), nullptr);

    spawner->DestroyHumanoid(humanoid);
    engine::Application::RunFrame(1.0f / 60);
    EXPECT_FALSE(HumanoidControl::HumanoidExists(humanoid));
}

// A template resource, as spawners in scene files name them: outside every scene.
TEST_F(HumanoidSpawnerTest, ACopyGetsAFreshHumanoidWithTheTemplatesSettingsAndNoWarning) {
    Points(1);
    engine::Resources::RegisterTemplate("SpawnerTestHumanoid", [](GameObject& root) {
        engine::BuildTestAvatar(root, {});
        auto* humanoid = root.AddComponent<HumanoidControl>();
        humanoid->useGravity = false;
        humanoid->forwardSpeed = 2.5f;
    });
    spawner->prefab = engine::Resources::LoadTemplate("SpawnerTestHumanoid");
    ASSERT_TRUE(spawner->prefab);
    HumanoidControl* original = spawner->prefab->GetComponent<HumanoidControl>();
    spawner->spawnMethod = Spawner::SpawnMethod::Random;
    HumanoidControl* humanoid = spawner->SpawnHumanoid();
    ASSERT_NE(humanoid, nullptr);
    EXPECT_NE(humanoid, original);
    // The copy must carry one HumanoidControl, not a second one beside the copied one. The checks
    // after it use values set by the template's builder to show that they survive the copy.
    EXPECT_EQ(humanoid->gameObject()->GetComponents<HumanoidControl>().size(), 1u);
    EXPECT_FALSE(humanoid->useGravity);
    EXPECT_FLOAT_EQ(humanoid->forwardSpeed, 2.5f);
    for (const auto& l : logs) EXPECT_EQ(l.find("cannot be copied"), std::string::npos) << l;
}

TEST_F(HumanoidSpawnerTest, SinglePlayerSpawnsNothingOnceTheJoystickSpawnerCountedOne) {
    Points(1);
    spawner->prefab = AvatarTemplate(true);
    // The counter is shared through the class, not held by this spawner. The spawn method is left
    // at its default: with the counter at 1 nothing is spawned, and back at 0 the same spawner
    // succeeds.
    HumanoidSpawner::nHumanoids() = 1;
    EXPECT_EQ(spawner->SpawnHumanoid(), nullptr);
    HumanoidSpawner::nHumanoids() = 0;
    EXPECT_NE(spawner->SpawnHumanoid(), nullptr);
}

TEST_F(HumanoidSpawnerTest, TemplatesWithoutHumanoid) {
    Points(1);
    spawner->spawnMethod = Spawner::SpawnMethod::Random;
    spawner->prefab = GameObject::Create("Box");
    EXPECT_EQ(spawner->SpawnHumanoid(), nullptr);
    EXPECT_TRUE(Logged(HumanoidSpawner::kPrefabNotHumanoid));

    EXPECT_EQ(HumanoidSpawner::AddHumanoidToAvatar(spawner->prefab.get()), nullptr);
    GameObject* bare = AvatarTemplate(false);
    HumanoidControl* added = HumanoidSpawner::AddHumanoidToAvatar(bare);
    EXPECT_NE(added, nullptr);
}

TEST_F(HumanoidSpawnerTest, NoFreePointIsLoggedAsInformation) {
    Points(0);
    spawner->prefab = AvatarTemplate(true);
    spawner->spawnMethod = Spawner::SpawnMethod::Random;
    EXPECT_EQ(spawner->SpawnHumanoid(), nullptr);
    EXPECT_TRUE(Logged(Spawner::kNoFreePoint));
}

struct IndexCase {
    Spawner::SpawnMethod method;
    int points;
    std::vector<int> allowed; // for Random: every value that may come; RoundRobin: the exact sequence
};

class SpawnIndexTest : public HumanoidSpawnerTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(SpawnIndexTest, IndicesStayOnTheList) {
    const IndexCase& c = GetParam();
    Points(c.points);
    spawner->spawnMethod = c.method;
    if (c.method == Spawner::SpawnMethod::RoundRobin) {
        std::vector<int> got;
        // The expected sequence also sets the number of calls: with 3 points, five calls must give
        // 0, 1, 2, 0, 1, wrapping after the last point.
        for (size_t k = 0; k < c.allowed.size(); ++k) got.push_back(spawner->GetSpawnPointIndex());
        EXPECT_EQ(got, c.allowed);
        return;
    }
    // Draws are checked both ways: an index outside allowed fails at once, and seen lets the final
    // loop demand that every allowed index came up. With three equally likely points, 300 draws
    // miss a given one with chance (2/3)^300, practically zero.
    std::vector<bool> seen(c.allowed.size());
    for (int k = 0; k < 300; ++k) {
        const int i = spawner->GetSpawnPointIndex();
        bool ok = false;
        for (size_t j = 0; j < c.allowed.size(); ++j)
            if (c.allowed[j] == i) ok = seen[j] = true;
        ASSERT_TRUE(ok) << i;
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

// An empty list must yield -1 for Random and RoundRobin alike, and SinglePlayer is held to the
// same check as Random.
INSTANTIATE_TEST_SUITE_P(HumanoidSpawner, SpawnIndexTest,
                         ::testing::Values(IndexCase{Spawner::SpawnMethod::Random, 0, {-1}},
                                           IndexCase{Spawner::SpawnMethod::Random, 1, {0}},
                                           IndexCase{Spawner::SpawnMethod::Random, 3, {0, 1, 2}},
                                           IndexCase{Spawner::SpawnMethod::SinglePlayer, 2, {0, 1}},
                                           IndexCase{Spawner::SpawnMethod::RoundRobin, 1, {0, 0, 0}},
                                           IndexCase{Spawner::SpawnMethod::RoundRobin, 3, {0, 1, 2, 0, 1}},
                                           IndexCase{Spawner::SpawnMethod::RoundRobin, 0, {-1, -1}}));

TEST_F(HumanoidSpawnerTest, FindSpawnPointIndexSkipsBlockedPointsAndGivesUp) {
    Points(2);
    spawner->spawnMethod = Spawner::SpawnMethod::RoundRobin;
    GameObject* block = GameObject::Create("Block");
    // The box spans 0.25 to either side of the origin, so it covers point 0 and leaves point 1 at
    // x = 3 free.
    block->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 1, 0.5f});
    engine::Application::RunFrame(1.0f / 60);
    EXPECT_EQ(spawner->FindSpawnPointIndex(), 1);
    EXPECT_EQ(spawner->FindSpawnPointIndex(), 1); // turn 2 hits point 0, turn 3 point 1
    // One box now stands on each point, so the search has to end with -1 rather than go round for
    // ever.
    block->transform()->SetPosition({3, 0, 0});
    GameObject* other = GameObject::Create("Block");
    other->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 1, 0.5f});
    engine::Application::RunFrame(1.0f / 60);
    EXPECT_EQ(spawner->FindSpawnPointIndex(), -1);
}

} // namespace
