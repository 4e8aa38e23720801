#pragma once
// An attendee's presence object ("IxoPlayer"), one per attendee in a network
// room besides the networked player that carries the avatars. The owner's
// copy follows the local head target, keeps the attendee's voice group in
// step with the voice manager and can announce (group 0, heard by everyone);
// the other peers' copies play that attendee's voice in 3D and show the
// attendee's marks.
//
// Remote calls are checked: a group override is taken only from the view's
// owner or a moderator, an audio-source switch only from the owner.
#include <cstdint>
#include <map>
#include <string>

#include "core/services/MultiplayerServices.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/RoomCallbacks.h"

class PointersController;

class RelayPlayer : public engine::RoomCallbackBehaviour, public IRelayPlayer, public engine::INetworkInstantiated {
    VQ_TYPE(RelayPlayer, engine::RoomCallbackBehaviour)

public:
    static constexpr const char* kTemplateName = "IxoPlayer";
    static constexpr const char* kOverrideCall = "RpcOverrideInterestGroup";
    static constexpr const char* kAudioSourceCall = "RpcUpdateAudioSource";
    // The 3D voice's range, metres.
    static constexpr float kVoiceRange = 3.0f;
    static constexpr float kRemoteTriggerRadius = 0.05f;

    RelayPlayer() = default;
    RelayPlayer(const RelayPlayer& other);
    static void Register(engine::TypeInfo& type);

    std::map<int, engine::Ref<engine::GameObject>> playerListEntries;
    engine::Ref<engine::Transform> headTarget;
    bool bEditAudioSource = true;
    int actorNumber = 0;
    uint8_t interestGroupID = 1;
    engine::Ref<PointersController> pointersController;
    bool isInBooth = false;
    engine::Ref<engine::GameObject> globalSpeakingTextObj;
    engine::Ref<engine::Transform> centerCollider;
    engine::Ref<engine::Transform> handCollider;
    engine::Ref<engine::GameObject> remoteFaceCamera;
    engine::Ref<engine::GameObject> globalSpeakingIndicator;
    bool isPositionLoaded_ = false;

    // The voice group of the meeting room for a view number: its decimal text
    // without the three characters after the first; 1 (logged) for a text
    // under 4 characters or a value above 255.
    static uint8_t MeetingRoomGroup(int viewNumber);

    void OnNetworkInstantiate(const engine::InstantiateInfo& info) override;
    void Start() override;
    void Update() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

    void UpdateInterestGroup(uint8_t group, bool inBooth);
    // Sent to every peer, this one included.
    void OverrideInterestGroup(uint8_t group);
    void RpcOverrideInterestGroup(uint8_t group, const engine::RpcInfo& info);
    void RpcUpdateAudioSource(bool is3D, const engine::RpcInfo& info);
    void Set3DAudio();
    void Set2DAudio();
    // Owner: announcer on when it is off, else off.
    void ToggleAnnouncer();

    bool isLocal() const;
    engine::NetworkView* view() const { return engine::NetworkView::Get(this); }

    // IRelayPlayer
    bool isPositionLoaded() const override { return isPositionLoaded_; }
    engine::GameObject* presenceObject() override { return gameObject(); }
    void EnableHandCollider(bool enabled) override;

private:
    void SetUpRemote();
    void SetUpLocal();
    // Owner: announcer on or off; the others are told to play this voice flat or in 3D.
    void SetAnnouncer(bool on);
    bool FromOwner(const engine::RpcInfo& info) const;
    bool setUp_ = false;
};
