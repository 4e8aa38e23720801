#pragma once
// Another attendee, played by a test: a room client with a voice client of
// its own that joins rooms, makes its presence object and records what it
// sees (the presence copies of the others, the calls on them) and hears (each
// speaker's decoded voice). Its presence objects are stand-ins that stream a
// transform and take every presence call; its networked players are empty.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/RoomClient.h"
#include "engine/net/VoiceClient.h"
#include "engine/net/VoiceSource.h"

namespace mptest {

struct SeenCall {
    std::string method;
    int sender = 0;
    bool fromModerator = false;
    int value = 0; // the byte, or the flag as 0/1
};

// The peer's presence copies.
class PeerPresence : public engine::Behaviour, public engine::INetworkInstantiated {
    VQ_TYPE(PeerPresence, engine::Behaviour)

public:
    PeerPresence() : Behaviour(false) {}
    PeerPresence(const PeerPresence& other) : Behaviour(other), voice(other.voice) {}
    static void Register(engine::TypeInfo& type);

    void OnNetworkInstantiate(const engine::InstantiateInfo& info) override;
    void RpcOverrideInterestGroup(uint8_t group, const engine::RpcInfo& info) {
        calls.push_back({"RpcOverrideInterestGroup", info.senderActor, info.senderIsModerator, group});
    }
    void RpcUpdateAudioSource(bool is3D, const engine::RpcInfo& info) {
        calls.push_back({"RpcUpdateAudioSource", info.senderActor, info.senderIsModerator, is3D ? 1 : 0});
    }

    engine::VoiceClient* voice = nullptr;
    std::shared_ptr<engine::BufferedVoiceSink> heard;
    std::vector<SeenCall> calls;
};

// The others' humanoid players: the avatar descriptions they send, as sent.
class PeerHumanoid : public engine::Behaviour {
    VQ_TYPE(PeerHumanoid, engine::Behaviour)

public:
    PeerHumanoid() : Behaviour(false) {}
    PeerHumanoid(const PeerHumanoid& other) = default;
    static void Register(engine::TypeInfo& type);
    void RpcInstantiateHumanoid(const std::vector<uint8_t>& data, const engine::RpcInfo& info) {
        described.push_back({info.senderActor, data});
    }

    std::vector<std::pair<int, std::vector<uint8_t>>> described; // by sender
};

class VoicePeer {
public:
    // A client of the network the factory makes links on (none: ENet).
    explicit VoicePeer(engine::RoomClient::TransportFactory factory, std::string moderatorKey = {});
    ~VoicePeer();

    // Connects when needed and joins (or creates) the room in the lobby; the
    // caller services until InRoom. Then MakePresence.
    void Join(const std::string& room, const std::string& lobby = "ZEFA");
    void Leave();
    // Its presence object, made once in the current room.
    engine::GameObject* MakePresence(const engine::Vector3& at = engine::Vector3::zero);
    void MoveTo(const engine::Vector3& at);

    // Takes and sends what is due; call between server rounds.
    void Service();
    void Flush();

    // Speaking: a tone (or silence) to a group, `seconds` at a time.
    void Speak(double seconds);
    void SetTone(double hz) { recorder_->SetSource(std::make_shared<engine::ToneSource>(hz, 0.5)); }
    void SetTransmitGroup(uint8_t group) { recorder_->interestGroup = group; }
    void SetListenGroup(uint8_t group) { voice.SetListenGroup(group); }

    // The presence copies of other actors here, by owner actor.
    std::map<int, PeerPresence*> Presences() const;
    PeerPresence* PresenceOf(int actor) const;
    // Samples heard from an actor so far.
    size_t HeardFrom(int actor) const;
    int actor() const { return room.LocalPlayer().actorNumber; }
    engine::NetworkView* presenceView() const;

    engine::RoomClient room;
    engine::VoiceClient voice;

private:
    engine::GameObject* template_ = nullptr;
    engine::GameObject* playerTemplate_ = nullptr;
    engine::GameObject* recorderObject_ = nullptr;
    engine::VoiceRecorder* recorder_ = nullptr;
    engine::Ref<engine::GameObject> presence_;
    std::string pendingRoom_, pendingLobby_;
};

} // namespace mptest
