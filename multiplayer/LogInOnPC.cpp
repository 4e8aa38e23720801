/*
 * Keeps the network room in step with the room the venue loader is in. Start only sends the
 * attendee to the lobby; ChangeRoom then runs one coroutine that leaves the old room, names the
 * new one, connects and retries with growing attempt counts until it joins or gives up. Requests
 * made meanwhile do not start a second coroutine: they set mChangeAsked, which the running one
 * picks up, while mTaking holds the room it is after. Voice joins in a separate coroutine that
 * waits for the room and is stopped whenever the room changes.
 */
#include "multiplayer/LogInOnPC.h"

#include "core/DoNotDestroyData.h"
#include "core/services/NeighbourServices.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/RoomClient.h"
#include "engine/net/VoiceClient.h"
#include "multiplayer/NetworkingStarter.h"
#include "venue/RoomLoader.h"

VQ_DEFINE_TYPE(LogInOnPC)

namespace {

using engine::ClientState;

// The join request has gone out (or the room is joined): a newer room can no longer take its place.
bool JoinSent(const engine::RoomClient& client) {
    return client.state() == ClientState::Joining || client.state() == ClientState::Joined;
}

} // namespace

// Copies the wiring and the reconnecting flag only; running coroutines and the state of a room
// change stay with the instance that started them.
LogInOnPC::LogInOnPC(const LogInOnPC& other)
    : IxoSingleton<LogInOnPC>(other), ILogInOnPC(other), relayPlayerManager(other.relayPlayerManager),
      networkingStarter(other.networkingStarter), relayVoiceNetwork(other.relayVoiceNetwork),
      reconnecting(other.reconnecting) {}

void LogInOnPC::Register(engine::TypeInfo& type) {
    type.Method("ChangeRoom", &LogInOnPC::ChangeRoom);
    type.Method("JoinAudioRoom", &LogInOnPC::JoinAudioRoom);
    type.Method("AutoSignIn", &LogInOnPC::AutoSignIn);
    type.Method("AutoJoinRoomFromLobby", &LogInOnPC::AutoJoinRoomFromLobby);
    type.Field("reconnecting", &LogInOnPC::reconnecting);
}

void LogInOnPC::Start() { AutoSignIn(); }

void LogInOnPC::AutoSignIn() {
    // Set before the loader starts, since NameRoom later takes the lobby name from it.
    if (DoNotDestroyData* data = DoNotDestroyData::Instance()) data->CompanyID = kCompanyID;
    // The network connection follows from the loader's ChangeRoom once the lobby is in place.
    if (RoomLoader* loader = RoomLoader::Instance())
        loader->LoadNewRoom(RoomLoader::ROOMS::LOBBY);
    else
        engine::Debug::LogError("LogInOnPC: no RoomLoader to send the attendee to the lobby");
}

// ---- wiring ----

IRelayPlayerManager* LogInOnPC::RelayPlayerManager() const {
    // A wired manager decides the result alone: if it lacks the interface the answer is null, and
    // the components are not searched.
    if (relayPlayerManager) return dynamic_cast<IRelayPlayerManager*>(relayPlayerManager.get());
    for (const auto& c : gameObject()->components())
        if (auto* manager = dynamic_cast<IRelayPlayerManager*>(c.get())) return manager;
    return nullptr;
}

NetworkingStarter* LogInOnPC::Starter() const {
    return networkingStarter ? networkingStarter.get() : GetComponent<NetworkingStarter>();
}

engine::RoomClient& LogInOnPC::Client() const {
    NetworkingStarter* starter = Starter();
    return starter ? starter->roomClient() : engine::RoomClient::Main();
}

engine::VoiceClient& LogInOnPC::Voice() const {
    return relayVoiceNetwork ? *relayVoiceNetwork : engine::VoiceClient::Main();
}

engine::GameObject* LogInOnPC::LocalPlayer() {
    if (IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar()) return avatar->GetLocalPlayer();
    return engine::GameObject::Find(IRelayPlayer::kLocalName);
}

void LogInOnPC::Notify(const std::string& text) {
    if (IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar()) avatar->SetFpcNotification(text);
}

// ---- room names ----

std::string LogInOnPC::NetworkRoomName() {
    RoomLoader* loader = RoomLoader::Instance();
    if (!loader) return "";
    std::string name = RoomLoader::Name(loader->currentRoom);
    // Meeting rooms share one enum value, so the number keeps them apart: meeting 12 gets the
    // room's name followed by 12.
    if (loader->currentRoom == RoomLoader::ROOMS::MEETING_ROOM) name += std::to_string(loader->meetingRoomID);
    return name;
}

// Fixes the target of the next join from the loader's current room. Both flags are cleared first,
// so a request or failure seen afterwards belongs to this target. Returns false, with no target
// set, when there is no starter.
bool LogInOnPC::NameRoom() {
    mChangeAsked = false;
    mJoinFailed = false;
    NetworkingStarter* starter = Starter();
    if (!starter) {
        engine::Debug::LogError("LogInOnPC: no NetworkingStarter on " + gameObject()->name + "; no network room");
        return false;
    }
    starter->role = NetworkingStarter::Role::Host;
    const std::string room = NetworkRoomName();
    DoNotDestroyData* data = DoNotDestroyData::Instance();
    if (data) data->RoomName = room;
    starter->roomName = room;
    starter->lobbyName = data ? data->CompanyID : kCompanyID;
    mTaking = room;
    return true;
}

void LogInOnPC::AutoJoinRoomFromLobby() {
    if (NameRoom()) Starter()->StartClient();
}

void LogInOnPC::OnJoinFailed() { mJoinFailed = true; }

// ---- room change ----

bool LogInOnPC::IsInRoom() const {
    const engine::Room* room = Client().CurrentRoom();
    // False for as long as a change is running, even if the client is still in a room of that
    // name.
    return room && !mChange.isRunning() && room->name == NetworkRoomName();
}

void LogInOnPC::ChangeRoom() {
    const std::string room = NetworkRoomName();
    // The room already taken, or the one being taken, is not left to be taken again.
    if (mChange.isRunning() ? mTaking == room : IsInRoom()) {
        // Withdraws a pending request. If room A is being taken, B is asked for and then A again,
        // the coroutine simply carries on with A.
        mChangeAsked = false;
        return;
    }
    mChangeAsked = true;
    // The voice of the room being left is not joined any more.
    if (mVoice.isRunning()) StopCoroutine(mVoice);
    // A change already running is left to notice mChangeAsked by itself; starting another would
    // have two coroutines driving the same client.
    if (!mChange.isRunning()) mChange = StartCoroutine(ChangeRoomCo());
}

engine::Routine LogInOnPC::ChangeRoomCo() {
    engine::RoomClient* client = &Client();
    while (true) {
        if (mVoice.isRunning()) StopCoroutine(mVoice);
        co_yield LeaveRoomCo();
        co_yield nullptr;
        // The room is read only after the old one has been left, so requests made during the leave
        // are covered without another round.
        if (!NameRoom()) co_return;
        Starter()->StartClient();
        size_t attempts = 1;
        while (true) {
            // Idle or disconnected again: the connection did not start or was lost.
            while (!client->InRoom() && !mJoinFailed && client->state() != ClientState::Disconnected &&
                   client->state() != ClientState::Idle) {
                // Until the join goes out a newer room takes the place of this one.
                if (mChangeAsked && !JoinSent(*client) && NameRoom()) {
                    // NameRoom in the condition has already cleared the request and renamed the
                    // starter, so the back end is given the new name here. Once the join is out,
                    // mChangeAsked stays set and leads to a fresh round below.
                    NetworkingStarter* starter = Starter();
                    if (starter->starter) starter->starter->SetRoom(starter->roomName, starter->lobbyName);
                }
                co_yield nullptr;
            }
            // The first try is not in the delay table, so three delays would allow four attempts:
            // after attempt 1 the wait is entry 0, and after attempt 4 the loop ends.
            if (client->InRoom() || mChangeAsked || attempts > kJoinRetryDelays.size()) break;
            const float until = engine::Time::time() + kJoinRetryDelays[attempts - 1];
            // A newer request cuts the delay short.
            co_yield engine::WaitUntil([this, until] { return mChangeAsked || engine::Time::time() >= until; });
            if (mChangeAsked) break;
            ++attempts;
            RetryJoin();
        }
        // Tested before InRoom, so a room that was joined but is no longer wanted is left again.
        if (mChangeAsked) continue; // a newer room: leave this one and join that
        if (client->InRoom()) {
            // Clears the notification only if GiveUp put one up, leaving other texts alone.
            if (mNoticeShown) Notify("");
            mNoticeShown = false;
            co_return;
        }
        NetworkingStarter* starter = Starter();
        GiveUp(starter ? starter->roomName : NetworkRoomName(), static_cast<int>(attempts));
        co_return;
    }
}

void LogInOnPC::RetryJoin() {
    // A stale failure would end the caller's wait loop at once.
    mJoinFailed = false;
    engine::RoomClient& client = Client();
    NetworkingStarter* starter = Starter();
    if (!starter || !starter->starter) {
        // Marked as failed so that the caller counts the attempt and moves on to the next delay or
        // gives up.
        mJoinFailed = true;
        return;
    }
    engine::Debug::Log("Trying again to join the " + starter->roomName + " room");
    if (client.IsConnectedAndReady() && !client.InRoom()) {
        // Still connected: only the join is asked for again.
        if (!starter->starter->OnConnectedToMaster()) {
            // The request never went out, so the failure is reported from here and flagged for the
            // caller's loop.
            starter->starter->OnJoinRoomFailed();
            mJoinFailed = true;
        }
        return;
    }
    // Starts the whole connection over. In any other state a connection is still under way, and
    // the caller goes on waiting for it.
    if (client.state() == ClientState::Disconnected || client.state() == ClientState::Idle) AutoJoinRoomFromLobby();
}

void LogInOnPC::GiveUp(const std::string& room, int attempts) {
    engine::Debug::LogError("LogInOnPC: gave up joining the " + room + " room after " + std::to_string(attempts) +
                            " attempts");
    Notify("Could not join the " + room + " room. Change rooms to try again.");
    mNoticeShown = true;
    // Without a room the voice coroutine would go on waiting for one.
    if (mVoice.isRunning()) StopCoroutine(mVoice);
}

engine::Routine LogInOnPC::LeaveRoomCo() {
    engine::RoomClient* client = &Client();
    if (!client->IsConnected()) co_return;
    const int called = engine::Time::frameCount();
    bool left = false;
    // On the game server in no room (7) the room is left first; a joined client is just disconnected.
    if (client->state() == ClientState::ConnectedToGameServer) {
        co_yield nullptr;
        client->LeaveRoom(true);
        engine::Debug::Log("Leaving Room");
        left = true;
    }
    // Counted from the frame of the call: starting at frame 100, the disconnect comes at 102, or
    // at 103 when LeaveRoom was sent at 101.
    const int disconnectAt = called + (left ? 3 : 2);
    co_yield engine::WaitUntil([disconnectAt] { return engine::Time::frameCount() >= disconnectAt; });
    client->Disconnect();
    engine::Debug::Log("Disconnecting");
    // Only the objects the room made count: views a scene holds of its own never go.
    float until = engine::Time::time() + kRoomObjectsWait;
    co_yield engine::WaitUntil([client, until] { return client->views().empty() || engine::Time::time() >= until; });
    if (!client->views().empty())
        engine::Debug::LogWarning("LogInOnPC: " + std::to_string(client->views().size()) +
                                  " networked objects still there after 5 s; going on");
    // The deadline is renewed, so the two waits can add up. Running out only logs a warning, which
    // keeps a stuck client from blocking the room change.
    until = engine::Time::time() + kRoomObjectsWait;
    co_yield engine::WaitUntil(
        [client, until] { return client->state() == ClientState::Disconnected || engine::Time::time() >= until; });
    if (client->state() != ClientState::Disconnected)
        engine::Debug::LogWarning(std::string("LogInOnPC: still ") + engine::ClientStateName(client->state()) +
                                  " after 5 s; going on");
}

// ---- voice ----

void LogInOnPC::JoinAudioRoom() {
    // Restarts the wait from the beginning, so at most one voice join is pending.
    if (mVoice.isRunning()) StopCoroutine(mVoice);
    mVoice = StartCoroutine(ChangeAudioRoom());
}

engine::Routine LogInOnPC::ChangeAudioRoom() {
    engine::RoomClient* client = &Client();
    engine::VoiceClient* voice = &Voice();
    // These waits have no deadline; they end when the room is joined or when a room change stops
    // the coroutine.
    co_yield engine::WaitUntil([client] { return client->IsConnectedAndReady(); });
    co_yield engine::WaitUntil([client] { return client->CurrentRoom() != nullptr; });
    co_yield engine::WaitUntil([client] { return client->state() == ClientState::Joined; });
    if (voice->state() == ClientState::Joined) {
        voice->Disconnect();
        // The old voice session must be fully closed before ConnectAndJoin is called again.
        co_yield engine::WaitUntil([voice] { return voice->state() == ClientState::Disconnected; });
    }
    // Checked again because the room may have been lost while voice was disconnecting.
    co_yield engine::WaitUntil([client] { return client->state() == ClientState::Joined; });
    co_yield engine::WaitUntil([] { return LocalPlayer() != nullptr; });
    voice->ConnectAndJoin();
    engine::Debug::Log("Audio Connecting");
}
