#pragma once
// The networked object that carries one attendee's avatars through the room
// service: every peer holds one per attendee. The owner's copy (isLocal) is
// the local avatars' networking: it turns announcements, grabs, let-gos and
// looks into remote calls to the other peers and writes each local avatar's
// pose into the view's stream at every serialisation tick. The other copies
// take those calls and stream items, check that the owner sent them, and hand
// them to the receive side.
//
// Grabs and let-gos keep their order: one is applied on arrival per
// after-animation step, the others wait (at most kMaxQueuedMessages) and
// each after-animation step applies the oldest.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "avatar/neighbours/IHumanoidNetworking.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RoomCallbacks.h"
#include "multiplayer/messages/HumanoidNetworkingMessages.h"

namespace Kardel::Humanoid {

class HumanoidPlayer : public engine::RoomCallbackBehaviour,
                       public IHumanoidNetworking,
                       public engine::IStreamObserver,
                       public engine::INetworkInstantiated {
    VQ_TYPE(HumanoidPlayer, engine::RoomCallbackBehaviour)

public:
    using DebugLevel = Pawn::PawnNetworking::DebugLevel;
    using Smoothing = Pawn::PawnNetworking::Smoothing;
    enum class MessageType { Pose = 0, Grab = 1, LetGo = 2 };
    struct QueuedMessage {
        MessageType messageType = MessageType::Pose;
        std::vector<uint8_t> data;
    };

    static constexpr const char* kTemplateName = "HumanoidPlayer";
    static constexpr const char* kLocalName = "HumanoidRelay(Local)";
    static constexpr size_t kMaxQueuedMessages = 64;

    HumanoidPlayer();
    HumanoidPlayer(const HumanoidPlayer& other);
    ~HumanoidPlayer() override;
    static void Register(engine::TypeInfo& type);

    bool _syncFingerSwing = false;
    bool _syncFace = false;
    bool _syncTracking = false;
    bool _fuseTracking = false;
    float _sendRate = 25.0f;
    DebugLevel _debug = DebugLevel::Error;
    Smoothing _smoothing = Smoothing::None;
    bool _createLocalRemotes = false;
    bool _isLocal = false;
    // How many of a sender's avatar instantiations and avatar changes are
    // applied: `burst` at once, then `perSecond`. Made-then-destroyed
    // avatars count as well as living ones. The rest are refused, logged
    // once a second with their count.
    struct CallLimit {
        float perSecond = 1.0f;
        float burst = 8.0f;
    };
    CallLimit instantiationLimit{1.0f, 8.0f};
    CallLimit changeLimit{1.0f, 4.0f};
    // Grabs and let-gos together: a flood of them is refused before it
    // reaches the queue, so it writes none of the queue's lines.
    CallLimit grabLimit{10.0f, 20.0f};
    std::vector<engine::Ref<HumanoidControl>> _humanoids;
    float lastSend = 0.0f;
    int processedThisFrame = 0;
    std::deque<QueuedMessage> messageQueue;
    float lastPoseTime = 0.0f;
    std::optional<HumanoidNetworking::HumanoidPose> lastHumanoidPose;

    // ---- lifecycle ----
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnNetworkInstantiate(const engine::InstantiateInfo& info) override;
    void OnSerializeView(engine::SerializationStream& stream, const engine::StreamInfo& info) override;
    void OnPlayerEnteredRoom(const engine::Player& player) override;

    // ---- remote calls: applied only when the view's owner sent them ----
    void RpcInstantiateHumanoid(const std::vector<uint8_t>& data, const engine::RpcInfo& info);
    void RpcDestroyHumanoid(const std::vector<uint8_t>& data, const engine::RpcInfo& info);
    void RpcGrab(const std::vector<uint8_t>& data, const engine::RpcInfo& info);
    void RpcLetGo(const std::vector<uint8_t>& data, const engine::RpcInfo& info);
    void RpcChangeAvatar(const std::vector<uint8_t>& data, const engine::RpcInfo& info);
    void RpcSyncTracking(const std::vector<uint8_t>& data, const engine::RpcInfo& info);

    // ---- IHumanoidNetworking ----
    uint64_t nwId() const override;
    bool syncFingerSwing() const override { return _syncFingerSwing; }
    bool syncTracking() const override { return _syncTracking; }
    void SetSyncTracking(bool value) override { _syncTracking = value; }
    bool fuseTracking() const override { return _fuseTracking; }
    std::vector<engine::Ref<HumanoidControl>> humanoids() const override { return _humanoids; }
    uint64_t GetObjectIdentity(engine::GameObject* obj) const override;
    engine::GameObject* GetGameObject(uint64_t viewNumber) const override;
    void InstantiateHumanoid(HumanoidControl* humanoid) override;
    void DestroyHumanoid(HumanoidControl* humanoid) override;
    void UpdateHumanoidPose(HumanoidControl* humanoid) override;
    void Grab(HandTarget* handTarget, engine::GameObject* obj, bool rangeCheck,
              HandInteraction::GrabType grabType) override;
    void LetGo(HandTarget* handTarget) override;
    void ChangeAvatar(HumanoidControl* humanoid, std::string_view avatarPrefabName) override;
    void SyncTrackingSpace(HumanoidControl* humanoid) override;
    void DebugLog(std::string_view text) override;
    void DebugWarning(std::string_view text) override;
    void DebugError(std::string_view text) override;
    void ReenableNetworkSync(engine::GameObject* obj) override;
    void DisableNetworkSync(engine::GameObject* obj) override;

    // ---- IPawnNetworking: values into the held stream and out of the held reader ----
    void Send(bool b) override;
    void Send(uint8_t b) override;
    void Send(int32_t x) override;
    void Send(float f) override;
    void Send(const engine::Vector3& v) override;
    void Send(const engine::Quaternion& q) override;
    std::optional<bool> ReceiveBool() override;
    std::optional<uint8_t> ReceiveByte() override;
    std::optional<int32_t> ReceiveInt() override;
    std::optional<float> ReceiveFloat() override;
    std::optional<engine::Vector3> ReceiveVector3() override;
    std::optional<engine::Quaternion> ReceiveQuaternion() override;
    float sendRate() const override { return _sendRate; }
    DebugLevel debug() const override { return _debug; }
    Smoothing smoothing() const override { return _smoothing; }
    bool createLocalRemotes() const override { return _createLocalRemotes; }
    void SetCreateLocalRemotes(bool value) override { _createLocalRemotes = value; }
    bool isLocal() const override { return _isLocal; }
    void InstantiatePawn(Pawn::PawnControl*) override {}
    void DestroyPawn(Pawn::PawnControl*) override {}
    void Grab(Pawn::PawnHand*, engine::GameObject*, bool) override {}
    void LetGo(Pawn::PawnHand*) override {}

    // True when a line of that level passes the gate.
    bool Logs(DebugLevel level) const { return _debug <= level; }
    // A peer's record refused: one warning a second, naming message and reason.
    void Refuse(std::string_view message, std::string_view reason);
    // A peer's value replaced by a safe one, said the same way.
    void Mend(std::string_view message, std::string_view what);
    // The id this player's avatar goes by on the wire: its humanoidId when
    // below 256 and not taken by another of its avatars, else the lowest free byte.
    uint8_t WireId(HumanoidControl* humanoid);
    // The last pose applied to the remote avatar with that id.
    const HumanoidNetworking::HumanoidPose* LastPoseOf(uint8_t humanoidId) const;
    void SetLastPose(const HumanoidNetworking::HumanoidPose& pose);
    // The local avatar with that wire id, or none.
    HumanoidControl* FindLocalByWireId(uint8_t wireId) const;
    // Takes one of the sender's instantiations (or changes); false, counted
    // and logged, when it has none left.
    bool TakeInstantiation() { return Take(instantiations_, instantiationLimit, "RpcInstantiateHumanoid"); }
    bool TakeChange() { return Take(changes_, changeLimit, "RpcChangeAvatar"); }
    bool TakeGrab(const char* message) { return Take(grabs_, grabLimit, message); }
    engine::NetworkView* view() const;
    size_t droppedMessages() const { return dropped_; }

private:
    struct Allowance {
        double tokens = -1; // none yet: a full burst
        double last = 0;
    };
    bool Take(Allowance& allowance, const CallLimit& limit, const char* message);
    bool FromOwner(const engine::RpcInfo& info, std::string_view message);
    void Warn(std::string_view verb, std::string_view message, std::string_view reason);
    void Adopt(HumanoidControl* humanoid);
    void Arrive(MessageType type, const std::vector<uint8_t>& data);
    void Apply(const QueuedMessage& message);
    void SendCall(const char* method, std::vector<uint8_t> bytes);
    void SendLocalPoses();
    void ForgetDead();

    engine::SerializationStream* stream_ = nullptr;
    engine::SerializationStream* reader_ = nullptr;
    std::map<const HumanoidControl*, uint8_t> wireIds_;
    std::map<uint8_t, HumanoidNetworking::HumanoidPose> lastPoses_;
    double lastRefusalLog_ = -10.0;
    size_t unloggedRefusals_ = 0;
    double lastDropLog_ = -10.0;
    size_t dropped_ = 0;
    size_t unloggedDrops_ = 0;
    Allowance instantiations_, changes_, grabs_;
    double lastLimitLog_ = -10.0;
    size_t unloggedLimited_ = 0;
};

// Kept for scene data; it has no behaviour.
class HumanoidPlayerRelayVoice : public engine::Behaviour {
    VQ_TYPE(HumanoidPlayerRelayVoice, engine::Behaviour)

public:
    HumanoidPlayerRelayVoice() : Behaviour(false) {}
    engine::Ref<HumanoidControl> humanoid;
};

} // namespace Kardel::Humanoid
