#pragma once
// The session driver on the loopback room server: the main scene's managers
// with the venue installed and empty room scenes, an object "LogInOnPC" with
// the networking starter (not started on its own), a presence-object manager
// double and LogInOnPC itself, and the real local avatar registry with a
// notice line. A second client (the peer) can hold rooms of its own.
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"
#include "multiplayer/LogInOnPC.h"
#include "multiplayer/NetworkingStarter.h"
#include "multiplayer/local_avatar/IxoHumanoidManger.h"
#include "support/WorldTest.h"
#include "venue/RoomLoader.h"

namespace engine {
class Text;
}

namespace mptest {

// Makes the local presence object on each Init (unless told not to) as the
// real manager does: instanced through the room service, so it goes with the room.
class PresenceManagerDouble : public engine::Behaviour, public IRelayPlayerManager {
    VQ_TYPE(PresenceManagerDouble, engine::Behaviour)

public:
    static constexpr const char* kTemplate = "TestPresence";
    void Init() override;
    int inits = 0;
    bool makePresence = true;
};

class RoomSessionTest : public vqtest::WorldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds the session driver. With `signIn` off the loader already stands in
    // the lobby, so the start-up sign-in changes nothing and tests call ChangeRoom.
    void StartSession(bool signIn = false, bool autoStart = false);
    bool RunUntil(const std::function<bool()>& done, double seconds = 10.0);
    void Frames(int n);
    // The room the application's client is in, or "".
    static std::string JoinedRoom();
    bool JoinedAndSettled(const std::string& room);
    void ChangeRoomTo(RoomLoader::ROOMS room, int meetingRoomID = 0);

    // The peer joins or creates a room of its own in the lobby "ZEFA".
    void PeerHolds(const std::string& room, bool open);

    static constexpr float kFrame = 0.02f;
    std::unique_ptr<engine::RoomServer> server;
    std::unique_ptr<engine::RoomClient> peer;
    int peerHook = 0;
    RoomLoader* loader = nullptr;
    engine::GameObject* sessionObject = nullptr;
    NetworkingStarter* starter = nullptr;
    PresenceManagerDouble* presence = nullptr;
    LogInOnPC* session = nullptr;
    IxoHumanoidManger* avatar = nullptr;
    engine::Text* notice = nullptr;
};

} // namespace mptest
