/*
 * Runs the session driver against a real server on the local host, so connects and room changes
 * take real time and are awaited by running frames until a condition holds. SetUp makes the
 * server, scenes, managers and registry but no driver: a test calls StartSession before
 * ChangeRoomTo, then waits with JoinedAndSettled. The peer is serviced from a frame hook, so it
 * too advances only while frames run.
 */
#include "multiplayer/support/RoomSessionFixture.h"

#include <chrono>
#include <thread>

#include "core/MainScene.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/Graphic.h"
#include "multiplayer/HumanoidNetworking.h"
#include "multiplayer/RelayStarter.h"
#include "venue/VenueLibrary.h"

VQ_DEFINE_TYPE(mptest::PresenceManagerDouble)

namespace mptest {

void PresenceManagerDouble::Init() {
    // Counted even when nothing is made, so tests can see repeated calls. The lookup by name keeps
    // a second Init from making a second object, which works because the new one is renamed below.
    ++inits;
    if (!makePresence || engine::GameObject::Find(IRelayPlayer::kLocalName)) return;
    engine::RoomClient& client = engine::RoomClient::Main();
    if (engine::GameObject* made = client.Instantiate(kTemplate, {}, engine::Quaternion::identity, 0))
        made->name = IRelayPlayer::kLocalName;
}

void RoomSessionTest::SetUp() {
    WorldTest::SetUp();
    // Port 0 lets the system choose a free port, so the number is read back only after the server
    // has started.
    server = engine::RoomServer::CreateEnet("127.0.0.1", 0);
    ASSERT_TRUE(server && server->Start());
    engine::RoomClient::Main().settings().serverAddress = "127.0.0.1";
    engine::RoomClient::Main().settings().port = server->port();
    VenueLibrary::Install();
    Kardel::Humanoid::HumanoidNetworking::Install();
    engine::Resources::RegisterTemplate(PresenceManagerDouble::kTemplate,
                                        [](engine::GameObject& root) { root.AddComponent<engine::NetworkView>(); });
    for (RoomLoader::ROOMS room : RoomLoader::AllRooms())
        engine::SceneManager::RegisterScene(RoomLoader::Name(room), [](engine::Scene&) {});
    MainScene::BuildManagers(*engine::SceneManager::GetActiveScene());
    engine::GameObject* registry = engine::GameObject::Create("IxoHumanoidManger");
    avatar = registry->AddComponent<IxoHumanoidManger>();
    notice = engine::GameObject::Create("FpcNotifications")->AddComponent<engine::Text>();
    avatar->fpcNotifications = notice;
    engine::Application::RunFrame(kFrame);
    loader = RoomLoader::Instance();
    ASSERT_NE(loader, nullptr);
}

void RoomSessionTest::TearDown() {
    // The hook captures this fixture and services the peer, so it comes off before either goes.
    engine::Application::RemoveHook(peerHook);
    peer.reset();
    WorldTest::TearDown();
    server.reset();
}

void RoomSessionTest::StartSession(bool signIn, bool autoStart) {
    if (!signIn) loader->currentRoom = RoomLoader::ROOMS::LOBBY;
    sessionObject = engine::GameObject::Create("LogInOnPC");
    starter = sessionObject->AddComponent<NetworkingStarter>();
    starter->autoStart = autoStart;
    starter->playerPrefab = engine::Resources::LoadTemplate(RelayStarter::kPlayerTemplate);
    presence = sessionObject->AddComponent<PresenceManagerDouble>();
    session = sessionObject->AddComponent<LogInOnPC>();
}

bool RoomSessionTest::RunUntil(const std::function<bool()>& done, double seconds) {
    // The limit is wall-clock time, not game time: each turn advances the game by 0.02 s but
    // sleeps only 300 microseconds, so quick frames can pass far more than 10 s of game time
    // within a 10 s limit. The condition is tested first, so one that already holds runs no frame.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine::Application::RunFrame(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
}

void RoomSessionTest::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        engine::Application::RunFrame(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
}

std::string RoomSessionTest::JoinedRoom() {
    const engine::Room* room = engine::RoomClient::Main().CurrentRoom();
    return room ? room->name : "";
}

bool RoomSessionTest::JoinedAndSettled(const std::string& room) {
    // The name alone is not enough, because the client can already be in the room while the driver
    // is still finishing its change.
    return RunUntil([&] { return JoinedRoom() == room && !session->isChangingRoom(); });
}

void RoomSessionTest::ChangeRoomTo(RoomLoader::ROOMS room, int meetingRoomID) {
    // ChangeRoom takes no arguments, so the target is set on the loader first. Nothing is awaited
    // here; follow with JoinedAndSettled.
    loader->currentRoom = room;
    loader->meetingRoomID = meetingRoomID;
    session->ChangeRoom();
}

void RoomSessionTest::PeerHolds(const std::string& room, bool open) {
    peer = std::make_unique<engine::RoomClient>();
    peer->settings().serverAddress = "127.0.0.1";
    peer->settings().port = server->port();
    peerHook = engine::Application::AddHook(engine::FramePhase::PreFrame, [this] {
        if (peer) peer->Service();
    });
    // Connecting and joining both finish in later frames, so each is awaited before the next step.
    // A failed assertion leaves only this helper, and the calling test goes on unless it checks
    // for the failure.
    ASSERT_TRUE(peer->ConnectUsingSettings());
    ASSERT_TRUE(RunUntil([&] { return peer->IsConnectedAndReady(); }));
    engine::RoomOptions options;
    options.isOpen = open;
    ASSERT_TRUE(peer->JoinOrCreateRoom(room, options, LogInOnPC::kCompanyID));
    ASSERT_TRUE(RunUntil([&] { return peer->InRoom(); }));
}

} // namespace mptest
