#include "VoicePeer.h"

#include "engine/core/Transform.h"

namespace mptest {

VQ_DEFINE_TYPE(PeerPresence)
VQ_DEFINE_TYPE(PeerHumanoid)

void PeerHumanoid::Register(engine::TypeInfo& type) {
    engine::RemoteCalls::Add(type, "RpcInstantiateHumanoid", &PeerHumanoid::RpcInstantiateHumanoid);
}

void PeerPresence::Register(engine::TypeInfo& type) {
    engine::RemoteCalls::Add(type, "RpcOverrideInterestGroup", &PeerPresence::RpcOverrideInterestGroup);
    engine::RemoteCalls::Add(type, "RpcUpdateAudioSource", &PeerPresence::RpcUpdateAudioSource);
}

void PeerPresence::OnNetworkInstantiate(const engine::InstantiateInfo&) {
    auto* speaker = GetComponent<engine::VoiceSpeaker>();
    if (!speaker) return;
    heard = std::make_shared<engine::BufferedVoiceSink>();
    speaker->SetSink(heard);
    speaker->SetClient(voice);
}

VoicePeer::VoicePeer(engine::RoomClient::TransportFactory factory, std::string moderatorKey) : voice(room) {
    room.SetManualTicks(true);
    if (factory) room.SetTransportFactory(std::move(factory)); // else ENet to the settings' server
    room.settings().moderatorKey = std::move(moderatorKey);
    template_ = engine::GameObject::CreateTemplate("IxoPlayer");
    auto* view = template_->AddComponent<engine::NetworkView>();
    view->AddObserved(template_->AddComponent<engine::TransformSync>());
    template_->AddComponent<engine::VoiceSpeaker>()->SetClient(&voice);
    template_->AddComponent<PeerPresence>()->voice = &voice;
    // The presence template's second view (its hand collider), so view numbers match.
    engine::GameObject* hand = engine::GameObject::CreateTemplate("IxoPlayerHandCollider");
    hand->transform()->SetParent(template_->transform(), false);
    auto* handView = hand->AddComponent<engine::NetworkView>();
    handView->AddObserved(hand->AddComponent<engine::TransformSync>());
    playerTemplate_ = engine::GameObject::CreateTemplate("HumanoidPlayer");
    playerTemplate_->AddComponent<engine::NetworkView>();
    playerTemplate_->AddComponent<PeerHumanoid>();
    room.SetTemplateProvider([this](std::string_view name) -> engine::GameObject* {
        if (name == "IxoPlayer") return template_;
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

void VoicePeer::Join(const std::string& roomName, const std::string& lobby) {
    if (room.state() == engine::ClientState::Idle || room.state() == engine::ClientState::Disconnected)
        room.ConnectUsingSettings();
    pendingRoom_ = roomName;
    pendingLobby_ = lobby;
}

void VoicePeer::Leave() {
    voice.Disconnect();
    room.LeaveRoom();
    presence_ = nullptr;
}

engine::GameObject* VoicePeer::MakePresence(const engine::Vector3& at) {
    if (!presence_) presence_ = room.Instantiate("IxoPlayer", at, engine::Quaternion::identity, 0);
    if (voice.state() != engine::ClientState::Joined) voice.ConnectAndJoin();
    return presence_.get();
}

void VoicePeer::MoveTo(const engine::Vector3& at) {
    if (presence_) presence_->transform()->SetPosition(at);
}

void VoicePeer::Service() {
    room.Service();
    voice.Service();
    // Joins once connected: the lobby step is the room client's.
    if (!pendingRoom_.empty() && room.IsConnectedAndReady() && !room.InRoom()) {
        room.JoinOrCreateRoom(pendingRoom_, {}, pendingLobby_);
        pendingRoom_.clear();
    }
}

void VoicePeer::Flush() { room.SendTick(); }

void VoicePeer::Speak(double seconds) { recorder_->Process(seconds); }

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

size_t VoicePeer::HeardFrom(int actor) const {
    PeerPresence* p = PresenceOf(actor);
    return p && p->heard ? p->heard->samples().size() : 0;
}

engine::NetworkView* VoicePeer::presenceView() const {
    return presence_ ? presence_->GetComponent<engine::NetworkView>() : nullptr;
}

} // namespace mptest
