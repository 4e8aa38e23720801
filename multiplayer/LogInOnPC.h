#pragma once
// Keeps the attendee in the network room of the venue room they are in. At
// start it signs the attendee in to company "ZEFA" and sends them to the
// lobby; every room change (from the room loader) disconnects the room
// client, waits for the room's objects to go, and joins or creates the room
// named after the new venue room in the lobby named after the company. Once
// the room is joined the voice client follows.
//
// One room-change routine runs at a time: a change asked for while it runs is
// taken up by it, so only the latest room is joined; a change to the room
// already joined, or being joined, does nothing. A join that fails is
// tried again after 1, 2, 4 and 8 s, then given up with a notice to the
// attendee; the next room change tries again.
#include <array>
#include <string>

#include "core/IxoSingleton.h"
#include "core/services/MultiplayerServices.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class RoomClient;
class VoiceClient;
} // namespace engine

class NetworkingStarter;

class LogInOnPC : public IxoSingleton<LogInOnPC>, public ILogInOnPC {
    VQ_TYPE(LogInOnPC, IxoSingleton<LogInOnPC>)

public:
    static constexpr const char* kCompanyID = "ZEFA";
    // Game seconds the change waits for the room's objects to go, and then for the disconnect.
    static constexpr float kRoomObjectsWait = 5.0f;
    // Game seconds before each new try of a failed join.
    static constexpr std::array<float, 4> kJoinRetryDelays = {1.0f, 2.0f, 4.0f, 8.0f};

    LogInOnPC() = default;
    // A copy runs no routine of the original.
    LogInOnPC(const LogInOnPC& other);

    // Wired by the scene; empty: the component on this object.
    engine::Ref<engine::Behaviour> relayPlayerManager; // reached as IRelayPlayerManager
    engine::Ref<NetworkingStarter> networkingStarter;
    // Null: the application's voice client.
    engine::VoiceClient* relayVoiceNetwork = nullptr;
    bool reconnecting = false; // read by nothing

    void Start() override;

    void ChangeRoom() override;
    void JoinAudioRoom();
    void AutoSignIn();
    void AutoJoinRoomFromLobby();
    // Told by the starter when the room could not be joined.
    void OnJoinFailed();

    // The network room of RoomLoader's current room ("MEETING_ROOM" + number for the meeting room).
    static std::string NetworkRoomName();
    IRelayPlayerManager* RelayPlayerManager() const;
    NetworkingStarter* Starter() const;
    bool isChangingRoom() const { return mChange.isRunning(); }
    // Joined to the network room of the current venue room, no change under way.
    bool IsInRoom() const;
    bool isJoiningVoice() const { return mVoice.isRunning(); }

    static void Register(engine::TypeInfo& type);

private:
    engine::Routine ChangeRoomCo();
    engine::Routine LeaveRoomCo();
    engine::Routine ChangeAudioRoom();
    // Steps 1 to 3 of the join: role, room and lobby names. False (logged) without a starter.
    bool NameRoom();
    void RetryJoin();
    void GiveUp(const std::string& room, int attempts);
    engine::RoomClient& Client() const;
    engine::VoiceClient& Voice() const;
    static engine::GameObject* LocalPlayer();
    static void Notify(const std::string& text);

    engine::Coroutine mChange, mVoice;
    bool mChangeAsked = false; // a change asked for since the routine last named the room
    std::string mTaking;       // the network room the routine last named
    bool mJoinFailed = false;
    bool mNoticeShown = false;
};
