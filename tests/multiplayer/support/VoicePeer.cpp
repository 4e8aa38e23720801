/*
 * Plays another attendee with a room client and a voice client of its own, and keeps what it sees
 * for tests to read. Its templates carry recording components, so objects instanced from them log
 * their arrival, decode avatar messages and buffer the voice they hear. It is driven from outside:
 * Service receives and sends a waiting join, Flush sends what is queued, and Speak feeds the
 * recorder. The lookups by actor search the room's current views on each call, so their answers
 * change as objects come and go.
 */
#include "VoicePeer.h"

#include "engine/core/Transform.h"

namespace mptest {

namespace HN = Kardel::Humanoid::HumanoidNetworking;

VQ_DEFINE_TYPE(PeerPresence)
VQ_DEFINE_TYPE(SeenPlayer)

void PeerPresence::Register(engine::TypeInfo& type) {
    engine::RemoteCalls::Add(type, "RpcOverrideInterestGroup", &PeerPresence::RpcOverrideInterestGroup);
    engine::RemoteCalls::Add(type, "RpcUpdateAudioSource", &PeerPresence::RpcUpdateAudioSource);
}

namespace {
// The steady clock keeps arrival times comparable even if the system time is changed. A null list
// records nothing.
void Record(std::vector<Arrival>* arrivals, const engine::InstantiateInfo& info, const char* what) {
    if (arrivals) arrivals->push_back({info.ownerActor, info.viewNumber, what, std::chrono::steady_clock::now()});
}
} // namespace

// The arrival is logged before the speaker is looked up, so an object without one still counts.
// Each instance gets a new sink, so sound heard through an actor's earlier object is not carried
// over.
void PeerPresence::OnNetworkInstantiate(const engine::InstantiateInfo& info) {
    Record(arrivals, info, "IxoPlayer");
    auto* speaker = GetComponent<engine::VoiceSpeaker>();
    if (!speaker) return;
    heard = std::make_shared<engine::BufferedVoiceSink>();
    speaker->SetSink(heard);
    speaker->SetClient(voice);
}

engine::Vector3 SeenAvatar::root() const { return pose ? pose->position.vector3() : engine::Vector3::zero; }

// Turns a part's local position by the root's rotation, then adds the root's position. With the
// root at (1, 0, 2) turned 180 degrees about y, a part at (0.3, 1.1, 0.2) lands at (0.7, 1.1,
// 1.8). Before the first pose the result is zero, which tests must not take for a real position.
engine::Vector3 SeenAvatar::World(const HN::HumanoidTargetPose& part) const {
    if (!pose) return engine::Vector3::zero;
    return pose->position.vector3() + pose->rotation.quaternion() * part.localPosition.vector3();
}

void SeenPlayer::Register(engine::TypeInfo& type) {
    engine::RemoteCalls::Add(type, "RpcInstantiateHumanoid", &SeenPlayer::RpcInstantiateHumanoid);
    engine::RemoteCalls::Add(type, "RpcDestroyHumanoid", &SeenPlayer::RpcDestroyHumanoid);
    engine::RemoteCalls::Add(type, "RpcGrab", &SeenPlayer::RpcGrab);
    engine::RemoteCalls::Add(type, "RpcLetGo", &SeenPlayer::RpcLetGo);
    // Both calls share one handler, so the two names are accepted without a method for each.
    for (const char* call : {"RpcChangeAvatar", "RpcSyncTracking"})
        engine::RemoteCalls::Add(type, call, &SeenPlayer::RpcOther);
}

void SeenPlayer::OnNetworkInstantiate(const engine::InstantiateInfo& info) { Record(arrivals, info, "HumanoidPlayer"); }

// A repeated announcement replaces the earlier one under its id but leaves the pose and pose count
// alone. Data that fails to decode changes no avatar; its reason is kept in the refused list.
void SeenPlayer::RpcInstantiateHumanoid(const std::vector<uint8_t>& data, const engine::RpcInfo&) {
    std::string reason;
    if (auto message = HN::Decode<HN::InstantiateHumanoid>(data, &reason))
        avatars[message->humanoidId].announced = *message;
    else
        refused.push_back("RpcInstantiateHumanoid: " + reason);
}

// Drops the announcement, the last pose and the count together, so a later avatar with the same id
// starts afresh. An unknown id is ignored.
void SeenPlayer::RpcDestroyHumanoid(const std::vector<uint8_t>& data, const engine::RpcInfo&) {
    std::string reason;
    if (auto message = HN::Decode<HN::DestroyHumanoid>(data, &reason))
        avatars.erase(message->humanoidId);
    else
        refused.push_back("RpcDestroyHumanoid: " + reason);
}

void SeenPlayer::RpcGrab(const std::vector<uint8_t>& data, const engine::RpcInfo&) {
    std::string reason;
    // Appended rather than keyed by avatar, so repeated grabs stay visible in the order they came.
    if (auto message = HN::Decode<HN::Grab>(data, &reason))
        grabs.push_back(*message);
    else
        refused.push_back("RpcGrab: " + reason);
}

void SeenPlayer::RpcLetGo(const std::vector<uint8_t>& data, const engine::RpcInfo&) {
    std::string reason;
    if (auto message = HN::Decode<HN::LetGo>(data, &reason))
        letGos.push_back(*message);
    else
        refused.push_back("RpcLetGo: " + reason);
}

// This side writes no poses. When reading, it drains the stream and passes over items that are not
// byte arrays. A pose may come before its announcement: it then creates an entry with nothing
// announced, which AvatarOf skips because the name is empty.
void SeenPlayer::OnSerializeView(engine::SerializationStream& stream, const engine::StreamInfo&) {
    if (stream.isWriting()) return;
    while (auto item = stream.ReceiveNext()) {
        auto* bytes = std::get_if<std::vector<uint8_t>>(&*item);
        if (!bytes) continue;
        std::string reason;
        if (auto pose = HN::Decode<HN::HumanoidPose>(*bytes, &reason)) {
            SeenAvatar& seen = avatars[pose->humanoidId];
            seen.pose = *pose;
            ++seen.poses;
        } else {
            refused.push_back("HumanoidPose: " + reason);
        }
    }
}

// The templates and the provider keep pointers into this object, so it must stay at one address
// for as long as its room client is in use.
VoicePeer::VoicePeer(engine::RoomClient::TransportFactory factory, std::string moderatorKey) : voice(room) {
    room.SetManualTicks(true);
    if (factory) room.SetTransportFactory(std::move(factory)); // else ENet to the settings' server
    room.settings().moderatorKey = std::move(moderatorKey);
    template_ = engine::GameObject::CreateTemplate("IxoPlayer");
    auto* view = template_->AddComponent<engine::NetworkView>();
    view->AddObserved(template_->AddComponent<engine::TransformSync>());
    template_->AddComponent<engine::VoiceSpeaker>()->SetClient(&voice);
    auto* presence = template_->AddComponent<PeerPresence>();
    presence->voice = &voice;
    presence->arrivals = &arrivals_;
    // The presence template's second view (its hand collider), so view numbers match.
    engine::GameObject* hand = engine::GameObject::CreateTemplate("IxoPlayerHandCollider");
    hand->transform()->SetParent(template_->transform(), false);
    auto* handView = hand->AddComponent<engine::NetworkView>();
    handView->AddObserved(hand->AddComponent<engine::TransformSync>());
    playerTemplate_ = engine::GameObject::CreateTemplate("HumanoidPlayer");
    auto* playerView = playerTemplate_->AddComponent<engine::NetworkView>();
    auto* player = playerTemplate_->AddComponent<SeenPlayer>();
    player->arrivals = &arrivals_;
    // Observing the player is what brings pose streams to its OnSerializeView; the remote calls
    // are registered separately.
    playerView->AddObserved(player);
    ballTemplate_ = engine::GameObject::CreateTemplate("Shared Ball");
    auto* ballView = ballTemplate_->AddComponent<engine::NetworkView>();
    ballView->ownershipTransfer = engine::OwnershipOption::Takeover;
    ballView->AddObserved(ballTemplate_->AddComponent<engine::TransformSync>());
    // Incoming instantiations are resolved by name here too, so an object of a new kind needs an
    // entry before this peer can show it. Other names give null.
    room.SetTemplateProvider([this](std::string_view name) -> engine::GameObject* {
        if (name == "IxoPlayer") return template_;
        if (name == "Shared Ball") return ballTemplate_;
        if (name == "HumanoidPlayer") return playerTemplate_;
        return nullptr;
    });
    recorderObject_ = engine::GameObject::Create("Test Peer Recorder");
    recorder_ = recorderObject_->AddComponent<engine::VoiceRecorder>();
    recorder_->SetClient(&voice);
    recorder_->SetSource(std::make_shared<engine::SilenceSource>());
    // Driven by Speak only.
    recorder_->SetEnabled(false);
}

VoicePeer::~VoicePeer() = default;

// Connects only from an idle or disconnected client, so calling it on a live connection just notes
// the next room. The join itself is sent by Service, and a second call before that replaces the
// first room.
void VoicePeer::Join(const std::string& roomName, const std::string& lobby) {
    if (room.state() == engine::ClientState::Idle || room.state() == engine::ClientState::Disconnected)
        room.ConnectUsingSettings();
    pendingRoom_ = roomName;
    pendingLobby_ = lobby;
}

// Voice goes before the room it was built on. The presence is forgotten, so the next MakePresence
// makes a new one.
void VoicePeer::Leave() {
    voice.Disconnect();
    room.LeaveRoom();
    presence_ = nullptr;
}

// Can be called again: an existing presence is kept where it stands, whatever position is passed,
// and voice is asked to join only if it has not.
engine::GameObject* VoicePeer::MakePresence(const engine::Vector3& at) {
    if (!presence_) presence_ = room.Instantiate("IxoPlayer", at, engine::Quaternion::identity, 0);
    if (voice.state() != engine::ClientState::Joined) voice.ConnectAndJoin();
    return presence_.get();
}

engine::GameObject* VoicePeer::PlaceBall(const engine::Vector3& at) {
    return room.Instantiate("Shared Ball", at, engine::Quaternion::identity, 0);
}

void VoicePeer::MoveTo(const engine::Vector3& at) {
    // Moves only this peer's own object; others see it after the next serialisation tick is
    // delivered. Without a presence nothing happens.
    if (presence_) presence_->transform()->SetPosition(at);
}

void VoicePeer::Service() {
    room.Service();
    voice.Service();
    // Joins once connected: the lobby step is the room client's.
    if (!pendingRoom_.empty() && room.IsConnectedAndReady() && !room.InRoom()) {
        room.JoinOrCreateRoom(pendingRoom_, {}, pendingLobby_);
        // Cleared once requested, so later Service calls do not send the same join again.
        pendingRoom_.clear();
    }
}

void VoicePeer::Flush() { room.SendTick(); }

// The recorder is switched off and its source is silence, so this sends sound only for the time
// asked for, and tests count samples rather than listen to them.
void VoicePeer::Speak(double seconds) { recorder_->Process(seconds); }

// Keyed by owner, with this peer's own views left out. If an actor owns two such objects, the one
// later in the view list wins.
std::map<int, PeerPresence*> VoicePeer::Presences() const {
    std::map<int, PeerPresence*> out;
    for (engine::NetworkView* v : room.views())
        if (!v->IsMine())
            if (auto* p = v->GetComponent<PeerPresence>()) out[v->ownerActorNr()] = p;
    return out;
}

PeerPresence* VoicePeer::PresenceOf(int actor) const {
    auto all = Presences();
    auto it = all.find(actor);
    return it == all.end() ? nullptr : it->second;
}

std::map<int, SeenPlayer*> VoicePeer::Players() const {
    std::map<int, SeenPlayer*> out;
    for (engine::NetworkView* v : room.views())
        if (!v->IsMine())
            if (auto* p = v->GetComponent<SeenPlayer>()) out[v->ownerActorNr()] = p;
    return out;
}

// Gives the first avatar with an announced name, so one known only from poses is passed over. The
// pointer looks into the player's own record and must not be kept once that avatar is destroyed.
const SeenAvatar* VoicePeer::AvatarOf(int actor) const {
    auto players = Players();
    auto it = players.find(actor);
    if (it == players.end()) return nullptr;
    for (const auto& [id, seen] : it->second->avatars)
        if (!seen.announced.name.empty()) return &seen;
    return nullptr;
}

// Counts all samples buffered since the actor's current object arrived, so compare two readings to
// see new sound. An unknown actor and a silent one both give 0.
size_t VoicePeer::HeardFrom(int actor) const {
    PeerPresence* p = PresenceOf(actor);
    return p && p->heard ? p->heard->samples().size() : 0;
}

engine::NetworkView* VoicePeer::presenceView() const {
    return presence_ ? presence_->GetComponent<engine::NetworkView>() : nullptr;
}

} // namespace mptest
