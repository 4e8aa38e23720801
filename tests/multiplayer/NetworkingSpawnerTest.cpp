// A scene's networking spawner: the local networked player, as it is
// instanced, has it spawn one avatar, which goes out like the attendee's own.
#include "multiplayer/NetworkingSpawner.h"

#include <gtest/gtest.h>

#include "avatar/humanoid/HumanoidSpawner.h"
#include "engine/anim/TestAvatar.h"
#include "engine/assets/Resources.h"
#include "support/AvatarNetFixture.h"

namespace {

using namespace Kardel::Humanoid;
namespace HN = Kardel::Humanoid::HumanoidNetworking;

// Checks what follows when the attendee's networked player appears in a scene with a networking
// spawner. The tests build that scene between Join(true) and Join(false), so the spawner is in
// place before the attendee's own player is instanced. Results are then read on two sides: the
// avatar held by the attendee's player, and the calls and pose ticks recorded by the peer's copy
// of it. The helpers that read this copy rely on the peer having the attendee's view, so use them
// only after both joins.
class NetworkingSpawnerTest : public mptest::AvatarNetFixture {
protected:
    // A spawner of test humanoids with one point at (2, 0, 3), and the networking spawner using it.
    NetworkingSpawner* SpawnerScene(bool withSpawner = true) {
        engine::Resources::RegisterTemplate("Spawned Attendee", [](engine::GameObject& root) {
            engine::BuildTestAvatar(root);
            root.AddComponent<HumanoidControl>();
        });
        auto* networking = engine::GameObject::Create("Networking")->AddComponent<NetworkingSpawner>();
        networking->autoStart = false; // the fixture joins the room itself
        // Returns before humanoidSpawner is assigned, so the fixture's own spawner pointer stays
        // null as well.
        if (!withSpawner) return networking;
        engine::GameObject* point = engine::GameObject::Create("Spawn Point");
        point->transform()->SetPosition({2, 0, 3});
        spawner = engine::GameObject::Create("Avatar Spawner")->AddComponent<HumanoidSpawner>();
        spawner->prefab = engine::Resources::LoadTemplate("Spawned Attendee");
        // A random choice from a single point can only give (2, 0, 3), which lets the test check
        // the exact place.
        spawner->spawnMethod = Kardel::Spawner::SpawnMethod::Random;
        spawner->spawnPoints = {point->AddComponent<Kardel::SpawnPoint>()};
        networking->humanoidSpawner = spawner;
        return networking;
    }
    // The peer's copy of the attendee's player: what the attendee sent.
    mptest::PeerPlayer* AttendeeCopy() { return peer->FindView(AttendeeView())->GetComponent<mptest::PeerPlayer>(); }
    std::vector<mptest::PeerCall> PeerCallsOf(const std::string& method) {
        std::vector<mptest::PeerCall> out;
        for (const auto& c : AttendeeCopy()->calls)
            if (c.method == method) out.push_back(c);
        return out;
    }
    HumanoidSpawner* spawner = nullptr;
};

TEST_F(NetworkingSpawnerTest, TheLocalPlayerSpawnsOneAvatarThatIsAnnouncedAndPosed) {
    Join(true);
    SpawnerScene();
    Join(false);
    HumanoidPlayer* mine = AttendeePlayer();
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(mine->_humanoids.size(), 1u);
    HumanoidControl* spawned = mine->_humanoids[0].get();
    ASSERT_NE(spawned, nullptr);
    EXPECT_FALSE(spawned->isRemote);
    EXPECT_EQ(spawned->humanoidNetworking, mine);
    EXPECT_EQ(spawned->nwId, mine->nwId());
    EXPECT_LT((spawned->transform()->position() - engine::Vector3(2, 0, 3)).magnitude(), 1e-4f);

    auto announced = PeerCallsOf("RpcInstantiateHumanoid");
    ASSERT_EQ(announced.size(), 1u);
    auto message = HN::Decode<HN::InstantiateHumanoid>(announced[0].bytes);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->nwId, mine->nwId());

    Frame();
    Tick();
    // Guards the back() below, which is undefined on an empty list. The tick is a reference into
    // the recorded reads, so run no further frames while it is in use.
    ASSERT_FALSE(AttendeeCopy()->reads.empty());
    const auto& tick = AttendeeCopy()->reads.back();
    ASSERT_EQ(tick.size(), 1u) << "one pose for the one avatar";
    auto pose = HN::Decode<HN::HumanoidPose>(tick[0]);
    ASSERT_TRUE(pose);
    EXPECT_EQ(pose->nwId, mine->nwId());
    // The pose must name the avatar that was announced earlier, so both messages have to carry the
    // same humanoidId.
    EXPECT_EQ(pose->humanoidId, message->humanoidId);
}

TEST_F(NetworkingSpawnerTest, WithoutASpawnerNothingIsMade) {
    Join(true);
    SpawnerScene(false);
    Join(false);
    EXPECT_TRUE(AttendeePlayer()->_humanoids.empty());
    EXPECT_TRUE(PeerCallsOf("RpcInstantiateHumanoid").empty());
}

} // namespace
