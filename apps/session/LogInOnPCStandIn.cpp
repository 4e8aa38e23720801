/*
 * Keeps the attendee's network room in step with the venue's current room. Start sets the company
 * and asks the room loader for the lobby. ChangeRoom, also registered by name, works out the room
 * name and starts a coroutine that lets the client settle, leaves the old room, connects if needed
 * and joins the new one, in that order. A failed connect or join is logged and ends the coroutine.
 */
#include "apps/session/LogInOnPCStandIn.h"

#include "core/DoNotDestroyData.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/net/RoomClient.h"
#include "venue/RoomLoader.h"

VQ_DEFINE_TYPE(LogInOnPCStandIn)

void LogInOnPCStandIn::Register(engine::TypeInfo& type) { type.Method("ChangeRoom", &LogInOnPCStandIn::ChangeRoom); }

// The company is set before the lobby load, so a room change that follows finds it as its lobby
// name.
void LogInOnPCStandIn::Start() {
    if (DoNotDestroyData* data = DoNotDestroyData::Instance()) data->CompanyID = kCompanyID;
    if (RoomLoader* loader = RoomLoader::Instance()) loader->LoadNewRoom(RoomLoader::ROOMS::LOBBY);
}

// Meeting room 3 gives "MEETING_ROOM3", so each meeting gets its own network room; without a
// loader the name is empty.
std::string LogInOnPCStandIn::NetworkRoomName() {
    RoomLoader* loader = RoomLoader::Instance();
    if (!loader) return "";
    std::string name = RoomLoader::Name(loader->currentRoom);
    if (loader->currentRoom == RoomLoader::ROOMS::MEETING_ROOM) name += std::to_string(loader->meetingRoomID);
    return name;
}

void LogInOnPCStandIn::ChangeRoom() {
    // The newest change wins: a change still under way is dropped.
    if (mChange.isRunning()) StopCoroutine(mChange);
    // The room is the one current now: a load that starts meanwhile asks again when it is done.
    mChange = StartCoroutine(ChangeRoomCo(NetworkRoomName()));
}

// The room is taken by value: the caller passes a temporary, which a reference would outlive at
// the first co_yield.
engine::Routine LogInOnPCStandIn::ChangeRoomCo(std::string room) {
    engine::RoomClient& client = engine::RoomClient::Main();
    auto waitFor = [](std::function<bool()> done) {
        // The deadline is fixed when the wait is created, so each step gets its own 30 seconds.
        // Running out of time also ends the wait, which is why callers test the client's state
        // again afterwards.
        const float until = engine::Time::time() + kNetworkWait;
        return engine::WaitUntil([done, until] { return done() || engine::Time::time() >= until; });
    };
    // A change cut off by a newer one may have left the client half-way: let that step end first.
    co_yield waitFor([&client] {
        const engine::ClientState st = client.state();
        return st != engine::ClientState::Connecting && st != engine::ClientState::Authenticating &&
               st != engine::ClientState::Joining && st != engine::ClientState::Leaving &&
               st != engine::ClientState::Disconnecting;
    });
    if (client.InRoom()) {
        client.LeaveRoom(true);
        co_yield waitFor([&client] { return !client.InRoom() && client.views().empty(); });
    }
    if (!client.IsConnected() && !client.ConnectUsingSettings()) {
        engine::Debug::LogError("Network: cannot connect to the room server");
        co_return;
    }
    co_yield waitFor([&client] { return client.IsConnectedAndReady(); });
    if (!client.IsConnectedAndReady()) {
        engine::Debug::LogError("Network: the room server did not answer");
        co_return;
    }
    std::string lobby = kCompanyID;
    if (DoNotDestroyData* data = DoNotDestroyData::Instance())
        if (!data->CompanyID.empty()) lobby = data->CompanyID;
    if (!client.JoinOrCreateRoom(room, {}, lobby)) {
        engine::Debug::LogError("Network: cannot join room " + room);
        co_return;
    }
    co_yield waitFor([&client] { return client.InRoom(); });
    if (!client.InRoom()) {
        engine::Debug::LogError("Network: room " + room + " was not joined");
        co_return;
    }
    // Set only once the client is in the room, so a failed or dropped change leaves the previous
    // name here.
    mJoined = room;
    engine::Debug::Log("Joined network room " + room + " in lobby " + lobby);
}
