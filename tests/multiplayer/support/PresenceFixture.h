#pragma once
// The attendee's presence and voice in a room of the loopback room server:
// the application's own room and voice clients, the local avatar's registry,
// the voice manager and the presence-object manager, and test peers (other
// attendees with their own clients) to meet there.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "VoicePeer.h"
#include "engine/input/ScriptedInput.h"
#include "engine/net/LoopbackTransport.h"
#include "engine/net/RoomServer.h"
#include "multiplayer/RelayPlayer.h"
#include "multiplayer/RelayPlayerManager.h"
#include "multiplayer/VoiceManager.h"
#include "multiplayer/local_avatar/IxoHumanoidManger.h"

namespace mptest {

class PresenceFixture : public ::testing::Test {
protected:
    static constexpr const char* kModeratorKey = "test-moderator-key-7f3a";

    void SetUp() override;
    void TearDown() override;

    // The attendee's clients joined to the room with a presence object.
    RelayPlayer* AttendeeJoins(const std::string& room = "LOBBY");
    // A peer joined to the room with a presence object.
    VoicePeer& PeerJoins(const std::string& room = "LOBBY", bool moderator = false);
    // Flush, serve and receive until the network is quiet.
    void Pump();
    // One serialisation tick on every client, delivered.
    void Tick();
    // One frame of the frame loop, then the network.
    void Frame(float dt = 1.0f / 60.0f);
    void Frames(int n, float dt = 1.0f / 60.0f);

    RelayPlayer* LocalPresence();
    // The attendee's copy of a peer's presence object.
    RelayPlayer* CopyOf(const VoicePeer& peer);

    engine::net::LoopbackNetwork network;
    std::unique_ptr<engine::RoomServer> server;
    std::vector<std::unique_ptr<VoicePeer>> peers;
    IxoHumanoidManger* avatar = nullptr;
    VoiceManager* voice = nullptr;
    RelayPlayerManager* manager = nullptr;
    engine::Transform* head = nullptr;
    engine::Transform* rightHand = nullptr;
    engine::ScriptedInput* input = nullptr;
    double serverTime = 0;
};

} // namespace mptest
