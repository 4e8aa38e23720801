/*
 * Carries one attendee's avatars through the room: the owner's copy sends, and the copies on other
 * peers hand what arrives to the HumanoidNetworking functions. Outgoing methods build a record,
 * give it the avatar's one-byte wire id, apply it locally if _createLocalRemotes is set, and send
 * it as a room call or, for poses, into the open stream. Incoming calls must come from the owner;
 * grabs and let-gos also pass an allowance and a queue. Avatars are adopted before their records
 * are built. The stream pointers are set only inside OnSerializeView.
 */
#include "multiplayer/HumanoidPlayer.h"

#include <algorithm>
#include <cstdio>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/RoomClient.h"
#include "interaction/Socket.h"
#include "multiplayer/HumanoidNetworking.h"
#include "multiplayer/NetworkingSpawner.h"

namespace Kardel::Humanoid {

namespace HN = HumanoidNetworking;

VQ_DEFINE_TYPE(HumanoidPlayer)
VQ_DEFINE_TYPE(HumanoidPlayerRelayVoice)

namespace {

std::string ObjectText(engine::GameObject* obj) { return obj ? engine::Debug::Printable(obj->name) : "null"; }

// "%g" drops trailing zeros, so a limit of 20 appears in the log as "20" and not as "20.000000".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Used for log text only; any value other than Pinch reads as "HandGrab".
const char* GrabTypeName(HandInteraction::GrabType grabType) {
    return grabType == HandInteraction::GrabType::Pinch ? "Pinch" : "HandGrab";
}

} // namespace

HumanoidPlayer::HumanoidPlayer() = default;

// A copy of the template: settings only; lists, queue and streams start empty.
HumanoidPlayer::HumanoidPlayer(const HumanoidPlayer& other)
    : engine::RoomCallbackBehaviour(other),
      IHumanoidNetworking(other), engine::IStreamObserver(other), engine::INetworkInstantiated(other),
      _syncFingerSwing(other._syncFingerSwing), _syncFace(other._syncFace), _syncTracking(other._syncTracking),
      _fuseTracking(other._fuseTracking), _sendRate(other._sendRate), _debug(other._debug),
      _smoothing(other._smoothing), _createLocalRemotes(other._createLocalRemotes) {}

HumanoidPlayer::~HumanoidPlayer() = default;

// Peers call these methods by name, so each string must stay equal to the one given to SendCall
// for the same message.
void HumanoidPlayer::Register(engine::TypeInfo& type) {
    engine::RemoteCalls::Add(type, "RpcInstantiateHumanoid", &HumanoidPlayer::RpcInstantiateHumanoid);
    engine::RemoteCalls::Add(type, "RpcDestroyHumanoid", &HumanoidPlayer::RpcDestroyHumanoid);
    engine::RemoteCalls::Add(type, "RpcGrab", &HumanoidPlayer::RpcGrab);
    engine::RemoteCalls::Add(type, "RpcLetGo", &HumanoidPlayer::RpcLetGo);
    engine::RemoteCalls::Add(type, "RpcChangeAvatar", &HumanoidPlayer::RpcChangeAvatar);
    engine::RemoteCalls::Add(type, "RpcSyncTracking", &HumanoidPlayer::RpcSyncTracking);
}

engine::NetworkView* HumanoidPlayer::view() const { return engine::NetworkView::Get(this); }

// Zero stands for "no number yet": it is returned without a view and for a view id that is not
// positive.
uint64_t HumanoidPlayer::nwId() const {
    engine::NetworkView* v = view();
    return v && v->viewID() > 0 ? static_cast<uint64_t>(v->viewID()) : 0;
}

// ---- lifecycle ----

void HumanoidPlayer::Awake() { engine::Object::DontDestroyOnLoad(transform()->root()->gameObject()); }

// Makes this copy the sending one, but only on the peer that owns the view. Copies of other
// attendees return at once, keep _isLocal false and just receive.
void HumanoidPlayer::OnNetworkInstantiate(const engine::InstantiateInfo&) {
    engine::NetworkView* v = view();
    if (!v || !v->IsMine()) return;
    _isLocal = true;
    gameObject()->name = kLocalName;
    std::vector<HumanoidControl*> found = HN::FindLocalHumanoids();
    if (Logs(DebugLevel::Info)) DebugLog("Found " + std::to_string(found.size()) + " Humanoids");
    for (HumanoidControl* humanoid : found) {
        if (humanoid->isRemote) continue;
        // Adoption comes before the announcement because the record copies nwId from the avatar,
        // and that is set here.
        Adopt(humanoid);
        if (Logs(DebugLevel::Info)) DebugLog("Send Start Humanoid " + std::to_string(humanoid->humanoidId));
        InstantiateHumanoid(humanoid);
    }
    // The spawned avatar registers itself, and this player takes it over as it announces it.
    if (auto* spawner = engine::FindObjectOfType<NetworkingSpawner>()) spawner->OnNetworkingStarted();
}

// Can be repeated for the same avatar: it is listed once, and its link, number and wire id are
// simply confirmed. A second entry in the list would make its pose go out twice each time.
void HumanoidPlayer::Adopt(HumanoidControl* humanoid) {
    if (!humanoid) return;
    const bool listed =
        std::any_of(_humanoids.begin(), _humanoids.end(), [&](const auto& h) { return h.get() == humanoid; });
    if (!listed) _humanoids.emplace_back(humanoid);
    humanoid->humanoidNetworking = this;
    humanoid->nwId = nwId();
    WireId(humanoid);
}

// Drops destroyed avatars from the list first, then the wire ids whose avatar is no longer listed.
// A wire id therefore lasts only while its avatar is in _humanoids.
void HumanoidPlayer::ForgetDead() {
    std::erase_if(_humanoids, [](const auto& h) { return !h; });
    for (auto it = wireIds_.begin(); it != wireIds_.end();) {
        const bool alive =
            std::any_of(_humanoids.begin(), _humanoids.end(), [&](const auto& h) { return h.get() == it->first; });
        // Erasing returns the next entry, so the loop advances exactly once in either case.
        it = alive ? std::next(it) : wireIds_.erase(it);
    }
}

// Gives an avatar the one-byte number peers know it by. Its own humanoidId is used if it fits and
// is free, otherwise the lowest free number: with 0 and 1 taken, a new avatar with id 1 or 300
// gets 2.
uint8_t HumanoidPlayer::WireId(HumanoidControl* humanoid) {
    // A number once given is returned unchanged even if humanoidId changes later, since peers have
    // already stored the avatar under it.
    if (auto it = wireIds_.find(humanoid); it != wireIds_.end()) return it->second;
    // Cleared before the search, so that numbers of destroyed avatars can be given out again.
    ForgetDead();
    auto taken = [&](int id) {
        return std::any_of(wireIds_.begin(), wireIds_.end(), [&](const auto& e) { return e.second == id; });
    };
    int id = humanoid->humanoidId;
    if (id < 0 || id > 255 || taken(id)) {
        id = 0;
        while (id < 255 && taken(id)) ++id;
    }
    wireIds_[humanoid] = static_cast<uint8_t>(id);
    return static_cast<uint8_t>(id);
}

// The map's raw pointer is only compared, not followed; the avatar returned comes from the list of
// references. A number whose avatar has left the list gives null.
HumanoidControl* HumanoidPlayer::FindLocalByWireId(uint8_t wireId) const {
    for (const auto& [humanoid, id] : wireIds_)
        if (id == wireId)
            for (const auto& h : _humanoids)
                if (h.get() == humanoid) return h.get();
    return nullptr;
}

// Remote avatars exist only through this player and go with it. Local avatars stay in the scene
// and merely lose their number and their link, so that another player can adopt them.
void HumanoidPlayer::OnDestroy() {
    if (Logs(DebugLevel::Info)) DebugLog("Destroy Remote Humanoids");
    for (const auto& ref : _humanoids) {
        HumanoidControl* humanoid = ref.get();
        if (!humanoid) continue;
        if (humanoid->isRemote) {
            // The link is cut only if it still points here; an avatar taken over by another player
            // keeps its new one.
            if (humanoid->humanoidNetworking == this) humanoid->humanoidNetworking = nullptr;
            engine::Object::Destroy(humanoid->gameObject());
        } else {
            humanoid->nwId = 0;
            // No pointer to this object may outlive it.
            if (humanoid->humanoidNetworking == this) humanoid->humanoidNetworking = nullptr;
        }
    }
    _humanoids.clear();
    engine::RoomCallbackBehaviour::OnDestroy();
}

// Applies at most one waiting grab or let-go a frame. If three arrive together with nothing
// waiting, the first is applied at once, the second in the next LateUpdate and the third in the
// one after.
void HumanoidPlayer::LateUpdate() {
    processedThisFrame = 0;
    if (!messageQueue.empty()) {
        // Taken out of the queue before it is applied, so the queue holds only messages that are
        // still waiting.
        QueuedMessage message = std::move(messageQueue.front());
        messageQueue.pop_front();
        const std::string time = std::to_string(engine::Time::time());
        if (message.messageType == MessageType::LetGo)
            engine::Debug::Log("Processsing Queueud Let Go " + time);
        else if (message.messageType == MessageType::Grab)
            engine::Debug::Log("Processing Queued Grab " + time);
        Apply(message);
        engine::Debug::Log("----Processed messages = " + std::to_string(messageQueue.size()));
    }
    // No stream is open here, so these poses reach only the local remote copies; peers get theirs
    // through OnSerializeView. A rate of 25 gives one round each 0.04 seconds, and the test for a
    // rate above zero also protects the division.
    if (_createLocalRemotes && _sendRate > 0 && engine::Time::time() > lastSend + 1.0f / _sendRate) {
        SendLocalPoses();
        lastSend = engine::Time::time();
    }
}

// Sends one pose for each living local avatar. Remote ones are skipped, because their poses come
// from elsewhere and must not be sent back.
void HumanoidPlayer::SendLocalPoses() {
    // Copied: applying a pose locally may register avatars.
    const auto list = _humanoids;
    for (const auto& ref : list) {
        HumanoidControl* humanoid = ref.get();
        if (!humanoid || humanoid->isRemote) continue;
        UpdateHumanoidPose(humanoid);
        if (_syncTracking) SyncTrackingSpace(humanoid);
    }
}

void HumanoidPlayer::OnSerializeView(engine::SerializationStream& stream, const engine::StreamInfo&) {
    if (stream.isWriting()) {
        // Held for this call only. UpdateHumanoidPose and the Send methods write to it, and once
        // it is null again they write nothing instead of using a stream that is over.
        stream_ = &stream;
        SendLocalPoses();
        stream_ = nullptr;
        return;
    }
    // The platform hands over only the owner's items. Every byte-array item
    // is a pose of its own avatar; other kinds are not applied.
    reader_ = &stream;
    // Reads until the stream has no more items, so one update can bring poses for several avatars,
    // and an item of another kind does not stop the loop.
    while (auto item = stream.ReceiveNext())
        if (auto* bytes = std::get_if<std::vector<uint8_t>>(&*item)) HN::ReceiveHumanoidPose(*this, *bytes);
    reader_ = nullptr;
}

// Brings a newcomer up to date, avatar by avatar: first the announcement, then a grab for each
// hand that holds something. The order matters because the grab refers to the avatar by the number
// the announcement introduced.
void HumanoidPlayer::OnPlayerEnteredRoom(const engine::Player&) {
    // Only the owner's copy re-announces: receivers take repeats as known,
    // and a peer's calls go out only on views it owns.
    if (!_isLocal) return;
    std::vector<HumanoidControl*> locals = HN::FindLocalHumanoids();
    for (HumanoidControl* humanoid : locals) {
        if (Logs(DebugLevel::Info))
            engine::Debug::Log(std::to_string(nwId()) + ": (Re)Send Instantiate Humanoid " +
                               std::to_string(humanoid->humanoidId));
        InstantiateHumanoid(humanoid);
        for (HandTarget* hand : {humanoid->leftHandTarget.get(), humanoid->rightHandTarget.get()}) {
            if (!hand || !hand->grabbedObject) continue;
            IHumanoidNetworking* networking = humanoid->humanoidNetworking ? humanoid->humanoidNetworking : this;
            auto* pinch = dynamic_cast<Socket*>(hand->pinchSocket.get());
            // A held object counts as pinched only if it is the very one attached to the pinch
            // socket; in any other case the grab is sent as a hand grab.
            const bool pinched =
                pinch && pinch->attachedTransform && pinch->attachedTransform.get() == hand->grabbedObject->transform();
            // The range check is off because this repeats a hold that already exists and is not a
            // new reach for the object.
            networking->Grab(hand, hand->grabbedObject.get(), false,
                             pinched ? HandInteraction::GrabType::Pinch : HandInteraction::GrabType::HandGrab);
        }
    }
}

// ---- incoming calls ----

void HumanoidPlayer::Refuse(std::string_view message, std::string_view reason) { Warn("Refused ", message, reason); }

// Shares the one-a-second limit and the counter with Refuse, which is why the summary line speaks
// of both.
void HumanoidPlayer::Mend(std::string_view message, std::string_view what) { Warn("Mended ", message, what); }

// Writes at most one warning a second and counts the rest. Of five within half a second, the first
// is written, and the next warning after the second has passed adds that four more occurred.
void HumanoidPlayer::Warn(std::string_view verb, std::string_view message, std::string_view reason) {
    const double now = engine::Time::time();
    if (now - lastRefusalLog_ < 1.0) {
        ++unloggedRefusals_;
        return;
    }
    std::string line =
        std::to_string(nwId()) + ": " + std::string(verb) + std::string(message) + ": " + std::string(reason);
    if (unloggedRefusals_ > 0)
        line += " (" + std::to_string(unloggedRefusals_) + " more refused or mended in the last second)";
    engine::Debug::LogWarning(line);
    // The time moves only when a line is written, so a steady run of refusals still produces a
    // line about once a second.
    lastRefusalLog_ = now;
    unloggedRefusals_ = 0;
}

// Spends one token for a call and refuses it when less than one is left. With a burst of 4 and 2 a
// second, four calls pass at once, a fifth is refused, and half a second later one more passes.
bool HumanoidPlayer::Take(Allowance& a, const CallLimit& limit, const char* message) {
    const double now = engine::Time::time();
    // At least 1, since a bucket holding less than one whole token would refuse each call for
    // good.
    const double burst = std::max(1.0f, limit.burst);
    // Negative tokens mark an allowance not used yet, which starts full. Refilling stops at the
    // burst, so a long silence does not save up more calls.
    a.tokens = a.tokens < 0 ? burst : std::min(burst, a.tokens + (now - a.last) * std::max(0.0f, limit.perSecond));
    // Moved on for refused calls too: the time so far is already in the tokens and would otherwise
    // be counted twice.
    a.last = now;
    if (a.tokens >= 1.0) {
        a.tokens -= 1.0;
        return true;
    }
    // Counted here rather than with the other refusals: a flood of these must
    // not hide them, nor they the others.
    if (now - lastLimitLog_ < 1.0) {
        ++unloggedLimited_;
        return false;
    }
    std::string line = std::to_string(nwId()) + ": Refused " + message + ": the sender is over its " +
                       Number(limit.burst) + " at once and " + Number(limit.perSecond) + " a second";
    if (unloggedLimited_ > 0)
        line += " (" + std::to_string(unloggedLimited_) + " more refused over their limits in the last second)";
    engine::Debug::LogWarning(line);
    lastLimitLog_ = now;
    unloggedLimited_ = 0;
    return false;
}

// Compares the sending actor with the owner of this view; with no view the call is refused. It
// runs before a record is decoded, so the bytes of a refused call are not read.
bool HumanoidPlayer::FromOwner(const engine::RpcInfo& info, std::string_view message) {
    engine::NetworkView* v = view();
    if (v && info.senderActor == v->ownerActorNr()) return true;
    Refuse(message, "actor " + std::to_string(info.senderActor) + " does not own this player");
    return false;
}

// Applied on arrival, as are the destroy, avatar and tracking calls below; only grabs and let-gos
// can be queued.
void HumanoidPlayer::RpcInstantiateHumanoid(const std::vector<uint8_t>& data, const engine::RpcInfo& info) {
    if (FromOwner(info, "RpcInstantiateHumanoid")) HN::ReceiveInstantiate(*this, data);
}

void HumanoidPlayer::RpcDestroyHumanoid(const std::vector<uint8_t>& data, const engine::RpcInfo& info) {
    if (FromOwner(info, "RpcDestroyHumanoid")) HN::ReceiveDestroy(*this, data);
}

void HumanoidPlayer::RpcGrab(const std::vector<uint8_t>& data, const engine::RpcInfo& info) {
    // Ownership is tested first, so a call from someone else stops there and does not count
    // against the owner's grabs.
    if (FromOwner(info, "RpcGrab") && TakeGrab("RpcGrab")) Arrive(MessageType::Grab, data);
}

void HumanoidPlayer::RpcLetGo(const std::vector<uint8_t>& data, const engine::RpcInfo& info) {
    // Let-gos go through the same queue as grabs, so one cannot overtake the grab it ends and
    // leave the object held.
    if (FromOwner(info, "RpcLetGo") && TakeGrab("RpcLetGo")) Arrive(MessageType::LetGo, data);
}

void HumanoidPlayer::RpcChangeAvatar(const std::vector<uint8_t>& data, const engine::RpcInfo& info) {
    if (FromOwner(info, "RpcChangeAvatar")) HN::ReceiveChangeAvatar(*this, data);
}

void HumanoidPlayer::RpcSyncTracking(const std::vector<uint8_t>& data, const engine::RpcInfo& info) {
    if (FromOwner(info, "RpcSyncTracking")) HN::ReceiveSyncTrackingSpace(*this, data);
}

// Applies the first message of a frame directly and queues the others. An empty queue is required
// as well, because a new message applied ahead of waiting ones would break their order.
void HumanoidPlayer::Arrive(MessageType type, const std::vector<uint8_t>& data) {
    if (processedThisFrame <= 0 && messageQueue.empty()) {
        Apply({type, data});
        ++processedThisFrame;
        return;
    }
    if (messageQueue.size() >= kMaxQueuedMessages) {
        // The newest is dropped: what waits keeps its order.
        ++dropped_;
        const double now = engine::Time::time();
        // Drops are summed up like refusals, one line a second, but with their own time and
        // counter.
        if (now - lastDropLog_ >= 1.0) {
            std::string line = std::to_string(nwId()) + ": Grab and let-go queue full (" +
                               std::to_string(kMaxQueuedMessages) + "): message dropped";
            if (unloggedDrops_ > 0) line += " (" + std::to_string(unloggedDrops_) + " more dropped in the last second)";
            engine::Debug::LogWarning(line);
            lastDropLog_ = now;
            unloggedDrops_ = 0;
        } else {
            ++unloggedDrops_;
        }
        return;
    }
    // The bytes are copied into the queue, since the message is applied in a later LateUpdate,
    // after this call has returned.
    messageQueue.push_back({type, data});
    engine::Debug::Log(
        std::string(type == MessageType::Grab ? "++++Buffered Grab message = " : "++++Buffered Let Go message = ") +
        std::to_string(messageQueue.size()) + " " + std::to_string(engine::Time::time()));
}

void HumanoidPlayer::Apply(const QueuedMessage& message) {
    switch (message.messageType) {
    case MessageType::Grab:
        HN::ReceiveGrab(*this, message.data);
        break;
    case MessageType::LetGo:
        HN::ReceiveLetGo(*this, message.data);
        break;
    case MessageType::Pose:
        HN::ReceiveHumanoidPose(*this, message.data);
        break;
    }
}

// ---- outgoing ----

void HumanoidPlayer::SendCall(const char* method, std::vector<uint8_t> bytes) {
    engine::NetworkView* v = view();
    // Outside a room the call is dropped, not kept for later; avatars are announced again when
    // this player is instantiated in a room.
    if (!v || !v->client() || !v->client()->InRoom()) return;
    // The sender is not among the receivers, which is why the methods below apply the record
    // themselves when local remotes are wanted.
    v->Rpc(method, engine::RpcTarget::Others, std::move(bytes));
}

void HumanoidPlayer::InstantiateHumanoid(HumanoidControl* humanoid) {
    if (!humanoid) return;
    // An avatar that registers after the instancing callback is taken over here.
    if (_isLocal && !humanoid->isRemote) Adopt(humanoid);
    if (Logs(DebugLevel::Info)) DebugLog("Send Instantiate Humanoid " + std::to_string(humanoid->humanoidId));
    HN::InstantiateHumanoid msg(*humanoid);
    // Replaces the cut-down humanoidId, which could coincide with another avatar's. The other
    // outgoing records do the same, so that all of them mean the same avatar.
    msg.humanoidId = WireId(humanoid);
    std::vector<uint8_t> bytes = msg.Serialize();
    if (_createLocalRemotes) HN::Receive(*this, msg);
    SendCall("RpcInstantiateHumanoid", std::move(bytes));
}

void HumanoidPlayer::DestroyHumanoid(HumanoidControl* humanoid) {
    if (!humanoid) return;
    if (Logs(DebugLevel::Info)) DebugLog("Destroy Humanoid " + std::to_string(humanoid->humanoidId));
    HN::DestroyHumanoid msg(*humanoid);
    // The wire id is looked up while it still exists; it is erased at the end, after peers have
    // been told which avatar goes.
    msg.humanoidId = WireId(humanoid);
    if (_createLocalRemotes) HN::Receive(*this, msg);
    engine::NetworkView* v = view();
    if (v && v->client() && v->client()->IsConnected()) SendCall("RpcDestroyHumanoid", msg.Serialize());
    // Forgetting comes last and frees the number, which a later avatar may then receive.
    std::erase_if(_humanoids, [&](const auto& h) { return h.get() == humanoid; });
    wireIds_.erase(humanoid);
}

void HumanoidPlayer::UpdateHumanoidPose(HumanoidControl* humanoid) {
    if (!humanoid) return;
    if (Logs(DebugLevel::Debug))
        DebugLog("Send Pose Humanoid " + std::to_string(humanoid->humanoidId) + " nwId: " + std::to_string(nwId()));
    HN::HumanoidPose pose(*humanoid, engine::Time::time(), false, false);
    pose.humanoidId = WireId(humanoid);
    if (_createLocalRemotes) HN::Receive(*this, pose);
    // Poses travel only in the stream. Outside a write by the platform this does nothing, and the
    // pose reaches local remotes at most.
    if (stream_) stream_->SendNext(pose.Serialize());
}

// Tells the others that a hand took an object. Peers find the object by its view number, so one
// without a number is reported in the log and no record is sent.
void HumanoidPlayer::Grab(HandTarget* handTarget, engine::GameObject* obj, bool rangeCheck,
                          HandInteraction::GrabType grabType) {
    if (Logs(DebugLevel::Info)) DebugLog("Grab " + ObjectText(obj) + " " + GrabTypeName(grabType));
    const uint64_t identity = GetObjectIdentity(obj);
    if (identity == 0) {
        if (Logs(DebugLevel::Warning)) engine::Debug::LogError("Relay Grab: Grabbed object does not have a RelayView");
        return;
    }
    // The two GrabType enums are separate types converted by number, so their values must stay in
    // step.
    HN::Grab msg(handTarget, identity, rangeCheck, static_cast<HN::Grab::GrabType>(static_cast<int>(grabType)));
    if (handTarget && handTarget->humanoid) msg.humanoidId = WireId(handTarget->humanoid.get());
    if (_createLocalRemotes) HN::Receive(*this, msg);
    SendCall("RpcGrab", msg.Serialize());
}

void HumanoidPlayer::LetGo(HandTarget* handTarget) {
    if (Logs(DebugLevel::Info)) DebugLog("LetGo");
    HN::LetGo msg(handTarget);
    if (handTarget && handTarget->humanoid) msg.humanoidId = WireId(handTarget->humanoid.get());
    if (_createLocalRemotes) HN::Receive(*this, msg);
    SendCall("RpcLetGo", msg.Serialize());
}

// Only passes on the new template name; the local avatar's own model is not touched here.
void HumanoidPlayer::ChangeAvatar(HumanoidControl* humanoid, std::string_view avatarPrefabName) {
    if (!humanoid) return;
    if (Logs(DebugLevel::Info))
        engine::Debug::Log(std::to_string(nwId()) + ": Change Avatar: " + engine::Debug::Printable(avatarPrefabName));
    HN::ChangeAvatar msg(*humanoid, avatarPrefabName);
    msg.humanoidId = WireId(humanoid);
    if (_createLocalRemotes) HN::Receive(*this, msg);
    SendCall("RpcChangeAvatar", msg.Serialize());
}

// No tracking transform is ever available to send.
void HumanoidPlayer::SyncTrackingSpace(HumanoidControl*) {}

void HumanoidPlayer::DisableNetworkSync(engine::GameObject* obj) {
    if (Logs(DebugLevel::Info)) engine::Debug::Log("DisableNetworkSync " + ObjectText(obj));
    HN::DisableNetworkSync(obj, true);
}

void HumanoidPlayer::ReenableNetworkSync(engine::GameObject* obj) {
    if (Logs(DebugLevel::Info)) engine::Debug::Log("ReenableNetworkSync " + ObjectText(obj));
    HN::ReenableNetworkSync(obj, true);
}

// Follows the same rule as nwId: 0 for no object, no view or a view id that is not positive.
uint64_t HumanoidPlayer::GetObjectIdentity(engine::GameObject* obj) const {
    if (!obj) return 0;
    auto* v = obj->GetComponent<engine::NetworkView>();
    return v && v->viewID() > 0 ? static_cast<uint64_t>(v->viewID()) : 0;
}

engine::GameObject* HumanoidPlayer::GetGameObject(uint64_t viewNumber) const {
    // The range is tested before the number is narrowed to int; 4294967297 would otherwise become
    // 1 and find an unrelated object.
    if (viewNumber == 0 || viewNumber > static_cast<uint64_t>(INT32_MAX)) return nullptr;
    engine::NetworkView* own = view();
    // The client of this player's own view is asked first, so the number is looked up among that
    // client's views; the general lookup serves a player that has no client.
    engine::NetworkView* found = own && own->client() ? own->client()->FindView(static_cast<int>(viewNumber))
                                                      : engine::NetworkView::Find(static_cast<int>(viewNumber));
    return found ? found->gameObject() : nullptr;
}

void HumanoidPlayer::DebugLog(std::string_view text) {
    engine::Debug::Log(std::to_string(nwId()) + ": " + std::string(text));
}
void HumanoidPlayer::DebugWarning(std::string_view text) {
    engine::Debug::LogWarning(std::to_string(nwId()) + ": " + std::string(text));
}
void HumanoidPlayer::DebugError(std::string_view text) {
    engine::Debug::LogError(std::to_string(nwId()) + ": " + std::string(text));
}

// Null until a pose has been stored for that avatar. The pointer leads to the stored pose itself,
// which the next SetLastPose for the same number overwrites, so compare with it before storing the
// new one.
const HN::HumanoidPose* HumanoidPlayer::LastPoseOf(uint8_t humanoidId) const {
    auto it = lastPoses_.find(humanoidId);
    return it == lastPoses_.end() ? nullptr : &it->second;
}

// Kept per avatar number, so that velocity is worked out between poses of the same avatar; the two
// fields after it hold the latest pose of whichever avatar came last.
void HumanoidPlayer::SetLastPose(const HN::HumanoidPose& pose) {
    lastPoses_[pose.humanoidId] = pose;
    lastHumanoidPose = pose;
    lastPoseTime = pose.poseTime;
}

// ---- the pawn stream ----

void HumanoidPlayer::Send(bool b) {
    // Outside a write the value is dropped without a message; the other Send overloads behave the
    // same.
    if (stream_) stream_->SendNext(b);
}
void HumanoidPlayer::Send(uint8_t b) {
    if (stream_) stream_->SendNext(b);
}
void HumanoidPlayer::Send(int32_t x) {
    if (stream_) stream_->SendNext(x);
}
void HumanoidPlayer::Send(float f) {
    if (stream_) stream_->SendNext(f);
}
void HumanoidPlayer::Send(const engine::Vector3& v) {
    if (stream_) stream_->SendNext(v);
}
void HumanoidPlayer::Send(const engine::Quaternion& q) {
    if (stream_) stream_->SendNext(q);
}
// Gives nothing when no stream is being read, so callers must handle an empty result; this holds
// for each Receive method below.
std::optional<bool> HumanoidPlayer::ReceiveBool() { return reader_ ? reader_->ReceiveNext<bool>() : std::nullopt; }
std::optional<uint8_t> HumanoidPlayer::ReceiveByte() {
    return reader_ ? reader_->ReceiveNext<uint8_t>() : std::nullopt;
}
std::optional<int32_t> HumanoidPlayer::ReceiveInt() { return reader_ ? reader_->ReceiveNext<int32_t>() : std::nullopt; }
std::optional<float> HumanoidPlayer::ReceiveFloat() { return reader_ ? reader_->ReceiveNext<float>() : std::nullopt; }
std::optional<engine::Vector3> HumanoidPlayer::ReceiveVector3() {
    return reader_ ? reader_->ReceiveNext<engine::Vector3>() : std::nullopt;
}
std::optional<engine::Quaternion> HumanoidPlayer::ReceiveQuaternion() {
    return reader_ ? reader_->ReceiveNext<engine::Quaternion>() : std::nullopt;
}

} // namespace Kardel::Humanoid
