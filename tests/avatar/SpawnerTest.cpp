/*
 * Checks which spawn point a spawner chooses, where its copies land and how it fills its own list
 * of points. The fixture lays out three points in a row and gathers the log lines, so tests can
 * compare the chosen indices and expect silence where nothing should be reported. Boxes and copies
 * with a collider take points out of the choice, and a frame is run after they are placed and
 * before the next choice.
 */
#include "avatar/Spawner.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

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

// Three points 3 m apart along x on open ground.
class SpawnerTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The sink writes into this fixture's list, so TearDown must put the old one back before
        // the fixture is gone.
        old = engine::Debug::SetSink([this](engine::LogType, std::string_view m) { logs.emplace_back(m); });
        GameObject* go = GameObject::Create("Spawner");
        go->transform()->SetPosition({0, 0, -5});
        spawner = go->AddComponent<Spawner>();
        // Adding the component already fills its list, as the test of enabling without points
        // shows. Cleared and refilled, it holds just the points at x = 0, 3 and 6, in the order
        // the expected indices count on.
        spawner->spawnPoints.clear();
        for (int i = 0; i < 3; ++i) spawner->spawnPoints.emplace_back(Point(Vector3(3.0f * i, 0, 0)));
    }
    void TearDown() override {
        engine::Debug::SetSink(old);
        WorldTest::TearDown();
    }
    static SpawnPoint* Point(Vector3 at) {
        GameObject* go = GameObject::Create("Point");
        go->transform()->SetPosition(at);
        return go->AddComponent<SpawnPoint>();
    }
    static GameObject* Box(Vector3 center, Vector3 size) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(center);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    // A template whose copies either leave their point free or block it.
    static GameObject* Template(bool blocks) {
        GameObject* t = GameObject::CreateTemplate("Copy");
        if (blocks) t->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 1, 0.5f});
        return t;
    }
    int IndexAt(GameObject* copy) const {
        // A copy within 0.1 mm of a point counts as standing on it; -1 means that it stands on
        // none.
        for (size_t i = 0; i < spawner->spawnPoints.size(); ++i)
            if ((spawner->spawnPoints[i]->transform()->position() - copy->transform()->position()).magnitude() < 1e-4f)
                return static_cast<int>(i);
        return -1;
    }
    std::vector<int> SpawnIndices(bool blocks, int count) {
        GameObject* t = Template(blocks);
        std::vector<int> out;
        for (int k = 0; k < count; ++k) {
            GameObject* copy = spawner->Spawn(t, spawner->spawnPoints, Spawner::SpawnMethod::RoundRobin);
            // A null copy, when no point was free, is written down as -1 too.
            out.push_back(copy ? IndexAt(copy) : -1);
            engine::Application::RunFrame(1.0f / 60);
        }
        return out;
    }

    Spawner* spawner = nullptr;
    std::vector<std::string> logs;
    engine::Debug::Sink old;
};

TEST_F(SpawnerTest, RoundRobinTurnsOverTheFreePoints) {
    EXPECT_EQ(SpawnIndices(false, 4), (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(SpawnerTest, RoundRobinContinuesOverTheShrinkingFreeSet) {
    // The turn counter runs over the points still free, not over the whole list: 0 in {0, 1, 2} is
    // point 0, 1 in {1, 2} is point 2, 2 modulo 1 in {1} is point 1. At the fourth turn none is
    // left, which gives null and the message.
    EXPECT_EQ(SpawnIndices(true, 4), (std::vector<int>{0, 2, 1, -1}));
    EXPECT_EQ(logs.back(), Spawner::kNoFreePoint);
}

TEST_F(SpawnerTest, TurnCounterPastTheIntRangeStaysOnAPoint) {
    spawner->Spawn(Template(false)); // counter 0 -> 1; method is the default
    // A derived type can reach TurnIndex, and so the test can try counters that no run of spawns
    // would get to in reasonable time.
    struct Probe : Spawner {
        int Turn(int counter, int n) { return TurnIndex(counter, n); }
    } probe;
    EXPECT_EQ(probe.Turn(INT32_MIN, 3), 1); // -2147483648 = -715827883 * 3 + 1
    // -1 = -1 * 3 + 2, where the language's own remainder would be -1 and no valid index. The next
    // one is 2147483647 = 715827882 * 3 + 1.
    EXPECT_EQ(probe.Turn(-1, 3), 2);
    EXPECT_EQ(probe.Turn(INT32_MAX, 3), 1);
}

// One box placed near point 0, and whether that point should still be free with it there. The name
// appears in the failure's message.
struct Obstacle {
    const char* name;
    Vector3 center;
    Vector3 size;
    bool free;
};

class ObstacleTest : public SpawnerTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(ObstacleTest, PointIsFreeOnlyWithoutAColliderInTheStandingCapsule) {
    const Obstacle& c = GetParam();
    Box(c.center, c.size);
    engine::Application::RunFrame(1.0f / 60);
    // With point 0 alone in the list, the random choice has one possible outcome: that point, or
    // null when it is blocked.
    const std::vector<engine::Ref<SpawnPoint>> first{spawner->spawnPoints[0]};
    EXPECT_EQ(spawner->ChooseSpawnPoint(first, Spawner::SpawnMethod::Random) != nullptr, c.free) << c.name;
}

// A box reaches half its size to each side of its centre, so the ceiling centred at 2.15 m has its
// underside at 2.1 m and the one at 2.35 m at 2.3 m. The rows thus fix the capsule's top between
// those two heights, and its bottom above the mat but below the top of the 0.15 m box.
INSTANTIATE_TEST_SUITE_P(Spawner, ObstacleTest,
                         ::testing::Values(Obstacle{"ceiling at 2.1 m", {0, 2.15f, 0}, {4, 0.1f, 4}, false},
                                           Obstacle{"ceiling at 2.3 m", {0, 2.35f, 0}, {4, 0.1f, 4}, true},
                                           Obstacle{"mat 0.05 m thick", {0, 0.025f, 0}, {1, 0.05f, 1}, true},
                                           Obstacle{"box 0.15 m high", {0, 0.075f, 0}, {0.3f, 0.15f, 0.3f}, false}));

TEST_F(SpawnerTest, RandomOverOneFreePointTakesItAndOverTwoTakesEither) {
    Box({6, 1, 0}, {1, 1, 1}); // blocks point 2
    engine::Application::RunFrame(1.0f / 60);
    const std::vector<engine::Ref<SpawnPoint>> one{spawner->spawnPoints[1]};
    bool seen[3] = {};
    // With an even choice between two points, the chance that 200 rounds miss one of them is 2 in
    // 2^200, so the check does not fail by luck.
    for (int k = 0; k < 200; ++k) {
        EXPECT_EQ(spawner->ChooseSpawnPoint(one, Spawner::SpawnMethod::Random), spawner->spawnPoints[1].get());
        // SinglePlayer is held to the same rule here: either free point may come, the blocked one
        // never.
        SpawnPoint* p = spawner->ChooseSpawnPoint(spawner->spawnPoints, Spawner::SpawnMethod::SinglePlayer);
        for (int i = 0; i < 3; ++i) seen[i] = seen[i] || p == spawner->spawnPoints[i].get();
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    EXPECT_FALSE(seen[2]);
}

TEST_F(SpawnerTest, SpawnObjectCopiesAtTheSpawnerAndNothingWithoutTemplate) {
    // A missing template is no error: null comes back and nothing is logged, which the last line
    // checks for both calls.
    EXPECT_EQ(spawner->SpawnObject(), nullptr);
    spawner->prefab = Template(false);
    GameObject* copy = spawner->SpawnObject();
    ASSERT_NE(copy, nullptr);
    // The copy stands at the spawner's own position, not at one of its points.
    EXPECT_LT((copy->transform()->position() - Vector3(0, 0, -5)).magnitude(), 1e-5f);
    EXPECT_EQ(spawner->Spawn(nullptr), nullptr);
    EXPECT_TRUE(logs.empty());
}

TEST_F(SpawnerTest, EnableWithoutPointsTakesTheSceneOnesOrMakesItsOwn) {
    GameObject* go = GameObject::Create("Second");
    auto* second = go->AddComponent<Spawner>();
    auto has = [&](SpawnPoint* p) {
        for (const auto& q : second->spawnPoints)
            if (q.get() == p) return true;
        return false;
    };
    for (const auto& p : spawner->spawnPoints) EXPECT_TRUE(has(p.get()));
    // A spawner is itself a spawn point, so the fixture's spawner is found along with its three
    // points.
    EXPECT_TRUE(has(spawner));

    // The fixture's spawner and points belong to the world that ends here and must not be used
    // below. The new spawner then finds no points and gets one on its own object.
    engine::World::Reset();
    GameObject* lone = GameObject::Create("Lone");
    auto* only = lone->AddComponent<Spawner>();
    ASSERT_EQ(only->spawnPoints.size(), 1u);
    EXPECT_EQ(only->spawnPoints[0]->gameObject(), lone);
}

TEST_F(SpawnerTest, SpawnAtStartWithoutTemplateDoesNothing) {
    GameObject* go = GameObject::Create("AtStart");
    go->AddComponent<Spawner>()->spawnAtStart = true;
    // The empty log says something about the start only after a frame has run.
    engine::Application::RunFrame(1.0f / 60);
    EXPECT_TRUE(logs.empty());
}

} // namespace
