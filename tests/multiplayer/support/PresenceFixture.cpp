/*
 * Puts the attendee and any test peers in one process over a loopback network that tests drive by
 * hand. Joins and instantiations are requests that take effect through Pump, which carries
 * messages between clients and server until none are pending. Tick adds a serialisation round and
 * Frame a step of the frame loop, each followed by a Pump. The attendee uses the process-wide main
 * clients, so the world is reset both before and after a test.
 */
#include "PresenceFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/VoiceClient.h"
#include "multiplayer/IxoPlayerTemplate.h"

namespace mptest {

void PresenceFixture::SetUp() {
    engine::World::Reset();
    IxoPlayerTemplate::Install();
    engine::RoomServerOptions options;
    // The server reads its time from the fixture's own number, so a test moves the clock by
    // assignment instead of waiting.
    options.clock = [this] { return serverTime; };
    options.moderatorKeys = {kModeratorKey};
    server = std::make_unique<engine::RoomServer>(network.CreateServer(), options);
    engine::RoomClient& main = engine::RoomClient::Main();
    main.SetManualTicks(true);
    main.SetTransportFactory([this](const engine::NetworkSettings&) { return network.CreateClient(); });
    input = &engine::ScriptedInput::Install();

    engine::GameObject* registry = engine::GameObject::Create("IxoHumanoidManger");
    avatar = registry->AddComponent<IxoHumanoidManger>();
    head = engine::GameObject::Create("Head Target")->transform();
    head->SetPosition({1.0f, 1.7f, 2.0f});
    rightHand = engine::GameObject::Create("Right Hand Target")->transform();
    rightHand->SetPosition({1.3f, 1.1f, 2.2f});
    avatar->headTarget_ = head;
    avatar->rightHandTarget_ = rightHand;
    voice = engine::GameObject::Create("VoiceManager")->AddComponent<VoiceManager>();
    manager = engine::GameObject::Create("Network")->AddComponent<RelayPlayerManager>();
}

void PresenceFixture::TearDown() {
    // Peers go first, while the world that holds their objects still stands, and the server goes
    // last.
    peers.clear();
    engine::World::Reset();
    server.reset();
}

RelayPlayer* PresenceFixture::AttendeeJoins(const std::string& room) {
    engine::RoomClient& main = engine::RoomClient::Main();
    // A live connection is reused. Each later step relies on the one before it having been
    // delivered, hence the Pump after each: Init runs once the client is in the room, and voice
    // joins last.
    if (!main.IsConnected()) {
        main.ConnectUsingSettings();
        Pump();
    }
    main.JoinOrCreateRoom(room, {}, "ZEFA");
    Pump();
    EXPECT_TRUE(main.InRoom());
    manager->Init();
    Pump();
    engine::VoiceClient::Main().ConnectAndJoin();
    Pump();
    return LocalPresence();
}

VoicePeer& PresenceFixture::PeerJoins(const std::string& room, bool moderator) {
    // Peers are held by pointer, so the reference returned here stays valid when later joins grow
    // the list.
    peers.push_back(std::make_unique<VoicePeer>(
        [this](const engine::NetworkSettings&) { return network.CreateClient(); }, moderator ? kModeratorKey : ""));
    VoicePeer& peer = *peers.back();
    // This only starts the connection and notes the room. The Service calls inside Pump send the
    // join once the client is ready, so the room check has to come after it.
    peer.Join(room);
    Pump();
    EXPECT_TRUE(peer.room.InRoom());
    peer.MakePresence();
    Pump();
    return peer;
}

void PresenceFixture::Pump() {
    engine::RoomClient& main = engine::RoomClient::Main();
    // The cap of 20 rounds ends the loop even if clients keep answering each other, so Pump can
    // return with messages still pending.
    for (int round = 0; round < 20; ++round) {
        main.SendTick();
        for (auto& p : peers) p->Flush();
        server->Service();
        main.Service();
        engine::VoiceClient::Main().Service();
        for (auto& p : peers) p->Service();
        // What this round's callbacks sent goes out before the quiet check.
        main.SendTick();
        for (auto& p : peers) p->Flush();
        if (network.pending() == 0) break;
    }
}

void PresenceFixture::Tick() {
    engine::RoomClient::Main().SerializeTick();
    for (auto& p : peers) p->room.SerializeTick();
    Pump();
}

void PresenceFixture::Frame(float dt) {
    engine::Application::RunFrame(dt);
    Pump();
}

void PresenceFixture::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
}

RelayPlayer* PresenceFixture::LocalPresence() {
    for (engine::NetworkView* v : engine::RoomClient::Main().views())
        if (v->IsMine())
            if (auto* p = v->GetComponent<RelayPlayer>()) return p;
    return nullptr;
}

RelayPlayer* PresenceFixture::CopyOf(const VoicePeer& peer) {
    // Matched by owner, so the result is null until the peer's instantiation has reached the
    // attendee.
    for (engine::NetworkView* v : engine::RoomClient::Main().views())
        if (v->ownerActorNr() == peer.actor())
            if (auto* p = v->GetComponent<RelayPlayer>()) return p;
    return nullptr;
}

} // namespace mptest
