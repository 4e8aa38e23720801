// The local avatar's registry: the presence object it finds, registered or by name.
#include "multiplayer/local_avatar/IxoHumanoidManger.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

class Presence : public engine::Behaviour, public IRelayPlayer {
    VQ_TYPE(Presence, engine::Behaviour)

public:
    bool isPositionLoaded() const override { return true; }
    engine::GameObject* presenceObject() override { return gameObject(); }
    void EnableHandCollider(bool enabled) override { calls.push_back(enabled); }
    // One entry per forwarded request, in order, so a dropped, repeated or swapped call shows up
    // in the comparison.
    std::vector<bool> calls;
};
VQ_DEFINE_TYPE(Presence)

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world is emptied first, so a lookup by name can only find objects this test creates.
        engine::World::Reset();
        registry = engine::GameObject::Create("IxoHumanoidManger")->AddComponent<IxoHumanoidManger>();
    }
    void TearDown() override { engine::World::Reset(); }
    IxoHumanoidManger* registry = nullptr;
};

TEST_F(RegistryTest, NoPresenceBeforeAJoinAndHandColliderRequestsDoNothing) {
    EXPECT_EQ(registry->GetLocalPlayer(), nullptr);
    EXPECT_EQ(registry->relayPlayer(), nullptr);
    registry->EnableHandCollider(true); // no presence object: nothing to forward to
}

TEST_F(RegistryTest, AnUnregisteredLocalPlayerIsFoundByName) {
    // Nothing is registered here; the object's name alone has to be enough.
    engine::GameObject* local = engine::GameObject::Create(IRelayPlayer::kLocalName);
    EXPECT_EQ(registry->GetLocalPlayer(), local);
}

// The object is called "somebody", not the local name, so finding it proves that the registration
// was used.
TEST_F(RegistryTest, TheRegisteredPresenceGetsTheHandColliderUntilItIsDestroyed) {
    engine::GameObject* player = engine::GameObject::Create("somebody");
    Presence* presence = player->AddComponent<Presence>();
    registry->SetRelayPlayer(presence);
    EXPECT_EQ(registry->GetLocalPlayer(), player);
    registry->EnableHandCollider(true);
    registry->EnableHandCollider(false);
    EXPECT_EQ(presence->calls, (std::vector<bool>{true, false}));

    // The registry must notice the destruction without being told: relayPlayer() turns null and
    // the lookup finds no fallback by name. The last request then has to be dropped, not sent to
    // the destroyed presence.
    engine::Object::DestroyImmediate(player);
    EXPECT_EQ(registry->relayPlayer(), nullptr);
    EXPECT_EQ(registry->GetLocalPlayer(), nullptr);
    registry->EnableHandCollider(true);
}

TEST_F(RegistryTest, ManualRightHandControlLatches) {
    // Passing false afterwards does not release the control: once true, it stays true.
    registry->SetManualRightHandControl(true);
    registry->SetManualRightHandControl(false);
    EXPECT_TRUE(registry->bManualRightHandControl());
}

} // namespace
