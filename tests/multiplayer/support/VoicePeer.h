#pragma once
// Another attendee, played by a test: a room client with a voice client of
// its own that joins rooms, makes its presence object and records what it
// sees (the presence copies of the others, the calls on them, the avatars
// their networked players announce and pose) and hears (each speaker's
// decoded voice). Its presence objects are stand-ins that stream a transform
// and take every presence call; its networked players read the others' avatar
// records with the application's own decoders and show no avatar.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/RoomClient.h"
#include "engine/net/VoiceClient.h"
#include "engine/net/VoiceSource.h"
#include "multiplayer/messages/HumanoidNetworkingMessages.h"

namespace mptest {

struct SeenCall {
    std::string method;
    int sender = 0;
    bool fromModerator = false;
    int value = 0; // the byte, or the flag as 0/1
};

// A presence or networked player as the room made it here (the peer's own
// presence included): kept even when it is gone again before the test looks.
struct Arrival {
    int actor = 0;
    int view = 0;
    std::string what; // "IxoPlayer" or "HumanoidPlayer"
    std::chrono::steady_clock::time_point at;
};

// The peer's presence copies.
class PeerPresence : public engine::Behaviour, public engine::INetworkInstantiated {
    VQ_TYPE(PeerPresence, engine::Behaviour)

public:
    PeerPresence() : Behaviour(false) {}
    PeerPresence(const PeerPresence& other) : Behaviour(other), voice(other.voice), arrivals(other.arrivals) {}
    static void Register(engine::TypeInfo& type);

    void OnNetworkInstantiate(const engine::InstantiateInfo& info) override;
    void RpcOverrideInterestGroup(uint8_t group, const engine::RpcInfo& info) {
        calls.push_back({"RpcOverrideInterestGroup", info.senderActor, info.senderIsModerator, group});
    }
    void RpcUpdateAudioSource(bool is3D, const engine::RpcInfo& info) {
        calls.push_back({"RpcUpdateAudioSource", info.senderActor, info.senderIsModerator, is3D ? 1 : 0});
    }

    engine::VoiceClient* voice = nullptr;
    std::vector<Arrival>* arrivals = nullptr;
    std::shared_ptr<engine::BufferedVoiceSink> heard;
    std::vector<SeenCall> calls;
};

// One avatar of another attendee as announced and last posed.
struct SeenAvatar {
    Kardel::Humanoid::HumanoidNetworking::InstantiateHumanoid announced;
    std::optional<Kardel::Humanoid::HumanoidNetworking::HumanoidPose> pose; // the latest
    size_t poses = 0;

    // The latest pose's root, and a part of it in world space.
    engine::Vector3 root() const;
    engine::Vector3 World(const Kardel::Humanoid::HumanoidNetworking::HumanoidTargetPose& part) const;
};

// The peer's copies of the others' networked players.
class SeenPlayer : public engine::Behaviour, public engine::IStreamObserver, public engine::INetworkInstantiated {
    VQ_TYPE(SeenPlayer, engine::Behaviour)

public:
    SeenPlayer() : Behaviour(false) {}
    SeenPlayer(const SeenPlayer& other) : Behaviour(other), arrivals(other.arrivals) {}
    static void Register(engine::TypeInfo& type);

    void OnNetworkInstantiate(const engine::InstantiateInfo& info) override;
    void RpcInstantiateHumanoid(const std::vector<uint8_t>& data, const engine::RpcInfo& info);
    void RpcDestroyHumanoid(const std::vector<uint8_t>& data, const engine::RpcInfo& info);
    void RpcGrab(const std::vector<uint8_t>& data, const engine::RpcInfo& info);
    void RpcLetGo(const std::vector<uint8_t>& data, const engine::RpcInfo& info);
    // Avatar changes and looks are taken and not shown.
    void RpcOther(const std::vector<uint8_t>&, const engine::RpcInfo&) {}
    void OnSerializeView(engine::SerializationStream& stream, const engine::StreamInfo& info) override;

    std::vector<Arrival>* arrivals = nullptr;
    // By humanoidId; a pose of an avatar never announced is kept too.
    std::map<uint8_t, SeenAvatar> avatars;
    // The grabs and let-gos announced, in order.
    std::vector<Kardel::Humanoid::HumanoidNetworking::Grab> grabs;
    std::vector<Kardel::Humanoid::HumanoidNetworking::LetGo> letGos;
    // Records that did not decode, with the reason.
    std::vector<std::string> refused;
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
    // Puts a shared ball (the venue's "Shared Ball": a view that streams its
    // transform and passes to whoever asks) into the room; its copy here
    // shows where the others move it.
    engine::GameObject* PlaceBall(const engine::Vector3& at);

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
    // The networked players of other actors here, by owner actor.
    std::map<int, SeenPlayer*> Players() const;
    // The first avatar an actor's player announced (lowest humanoidId), or none.
    const SeenAvatar* AvatarOf(int actor) const;
    // Every presence and player made here, in order.
    const std::vector<Arrival>& arrivals() const { return arrivals_; }
    // Samples heard from an actor so far.
    size_t HeardFrom(int actor) const;
    int actor() const { return room.LocalPlayer().actorNumber; }
    engine::NetworkView* presenceView() const;

    engine::RoomClient room;
    engine::VoiceClient voice;

private:
    engine::GameObject* template_ = nullptr;
    engine::GameObject* playerTemplate_ = nullptr;
    engine::GameObject* ballTemplate_ = nullptr;
    engine::GameObject* recorderObject_ = nullptr;
    engine::VoiceRecorder* recorder_ = nullptr;
    engine::Ref<engine::GameObject> presence_;
    std::string pendingRoom_, pendingLobby_;
    std::vector<Arrival> arrivals_;
};

} // namespace mptest
