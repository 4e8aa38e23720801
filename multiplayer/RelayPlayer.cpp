/*
 * OnNetworkInstantiate sets an instance up once, as the owner's copy or as a remote one, and
 * Update then treats the two differently. The owner's copy takes its group from VoiceManager and
 * its pose from the avatar's head; a remote copy only waits for its audio source. A group override
 * goes out to all peers; the owner's copy answers it through SetAnnouncer, which in turn tells the
 * other peers how to play this voice.
 */
#include "multiplayer/RelayPlayer.h"

#include "core/DoNotDestroyData.h"
#include "core/Utilities.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "multiplayer/ProximityInterestGroupTrigger.h"
#include "multiplayer/VoiceManager.h"
#include "multiplayer/local_avatar/IxoHumanoidManger.h"
#include "multiplayer/local_avatar/PointersController.h"
#include "venue/RoomLoader.h"

VQ_DEFINE_TYPE(RelayPlayer)

namespace {
// Local position that stands for "disabled": the hand collider is moved half a unit below its
// parent's origin, not switched off.
const engine::Vector3 kParkedHandCollider{0.0f, -0.5f, 0.0f};
}

// setUp_, isPositionLoaded_, actorNumber and playerListEntries are not copied. A copy therefore
// starts as not set up, and OnNetworkInstantiate does its work on it even if the source had been
// through it.
RelayPlayer::RelayPlayer(const RelayPlayer& other)
    : engine::RoomCallbackBehaviour(other), IRelayPlayer(other), engine::INetworkInstantiated(other),
      headTarget(other.headTarget), bEditAudioSource(other.bEditAudioSource), interestGroupID(other.interestGroupID),
      pointersController(other.pointersController), isInBooth(other.isInBooth),
      globalSpeakingTextObj(other.globalSpeakingTextObj), centerCollider(other.centerCollider),
      handCollider(other.handCollider), remoteFaceCamera(other.remoteFaceCamera),
      globalSpeakingIndicator(other.globalSpeakingIndicator) {}

void RelayPlayer::Register(engine::TypeInfo& type) {
    engine::RemoteCalls::Add(type, kOverrideCall, &RelayPlayer::RpcOverrideInterestGroup);
    engine::RemoteCalls::Add(type, kAudioSourceCall, &RelayPlayer::RpcUpdateAudioSource);
}

void RelayPlayer::RemapReferences(const engine::ObjectRemap& remap) {
    engine::RoomCallbackBehaviour::RemapReferences(remap);
    remap(pointersController);
    remap(globalSpeakingTextObj);
    remap(centerCollider);
    remap(handCollider);
    remap(remoteFaceCamera);
    remap(globalSpeakingIndicator);
}

// Without a view the object counts as remote.
bool RelayPlayer::isLocal() const {
    engine::NetworkView* v = view();
    return v && v->IsMine();
}

uint8_t RelayPlayer::MeetingRoomGroup(int viewNumber) {
    std::string text = std::to_string(viewNumber);
    if (text.size() < 4) {
        engine::Debug::LogWarning("Meeting room: view " + text + " gives no voice group; group 1");
        return 1;
    }
    // View 12001 gives "1" + "1", group 11; view 1001 gives "1" and an empty rest, group 1. The
    // length check above is what keeps substr(4) from throwing.
    std::string shortened = text.substr(0, 1) + text.substr(4);
    long value = std::stol(shortened);
    // The group is one byte, so a larger value would wrap in the cast: view 400056 gives 456,
    // which would become group 200.
    if (value < 0 || value > 255) {
        engine::Debug::LogWarning("Meeting room: view " + text + " gives no voice group (" + shortened +
                                  " is above 255); group 1");
        return 1;
    }
    return static_cast<uint8_t>(value);
}

void RelayPlayer::OnNetworkInstantiate(const engine::InstantiateInfo&) {
    if (setUp_) return;
    setUp_ = true;
    if (isLocal())
        SetUpLocal();
    else
        SetUpRemote();
}

void RelayPlayer::SetUpRemote() {
    gameObject()->name = kRemoteName;
    if (auto* body = GetComponent<engine::Rigidbody>()) engine::Object::DestroyImmediate(body);
    // ProximityInterestGroupTrigger looks for a RelayPlayer on the object of the collider it
    // meets; this sphere sits on that object, so the attendee can be noticed by it.
    if (auto* sphere = GetComponent<engine::SphereCollider>()) {
        sphere->SetIsTrigger(true);
        sphere->SetRadius(kRemoteTriggerRadius);
    }
    interestGroupID = 1;
}

void RelayPlayer::SetUpLocal() {
    IxoHumanoidManger* avatar = IxoHumanoidManger::Instance();
    if (avatar) headTarget = avatar->headTarget();
    gameObject()->name = kLocalName;
    if (!GetComponent<ProximityInterestGroupTrigger>()) gameObject()->AddComponent<ProximityInterestGroupTrigger>();
    uint8_t group = 1;
    RoomLoader* rooms = RoomLoader::Instance();
    if (rooms && rooms->currentRoom == RoomLoader::ROOMS::MEETING_ROOM) {
        engine::NetworkView* v = view();
        // Without a view the number is 0, whose text is too short, so the group falls back to 1.
        group = MeetingRoomGroup(v ? v->viewID() : 0);
    }
    // The voice manager is told first, then the same group is kept here, since Update compares the
    // two.
    if (VoiceManager* voice = VoiceManager::Instance()) voice->JoinInterestGroup(group, isInBooth);
    interestGroupID = group;
    if (auto* pointers = GetComponent<PointersController>()) engine::Object::Destroy(pointers);
    // The component is being destroyed, so the reference is cleared; ShowMute and OnTriggerExit
    // skip a player without one.
    pointersController = nullptr;
    if (centerCollider) centerCollider->gameObject()->tag = "Untagged";
    gameObject()->tag = "Untagged";
    if (remoteFaceCamera) Utilities::DestroyObject(remoteFaceCamera.get());
    remoteFaceCamera = nullptr;
    if (avatar) avatar->SetRelayPlayer(this);
}

// Marks the root, so the whole tree the presence object belongs to outlives a scene load.
void RelayPlayer::Start() { engine::Object::DontDestroyOnLoad(transform()->root()->gameObject()); }

void RelayPlayer::Update() {
    if (!isLocal()) {
        // Set3DAudio clears the flag only once it finds an AudioSource, so this tries again each
        // frame until the source exists.
        if (bEditAudioSource) Set3DAudio();
        return;
    }
    // The voice manager's group wins: a different value written to the owner's copy lasts only
    // until the next Update.
    if (VoiceManager* voice = VoiceManager::Instance(); voice && voice->interestGroupID != interestGroupID)
        interestGroupID = voice->interestGroupID;
    // The frame that finds the head target does not move the object yet. isPositionLoaded_ turns
    // true with the first pose really taken, so it never announces a default position.
    if (!headTarget) {
        if (IxoHumanoidManger* avatar = IxoHumanoidManger::Instance()) headTarget = avatar->headTarget();
    } else {
        transform()->SetPositionAndRotation(headTarget->position(), headTarget->rotation());
        isPositionLoaded_ = true;
    }
    DoNotDestroyData* data = DoNotDestroyData::Instance();
    if (engine::Input::GetKeyDown(engine::KeyCode::T) && data && data->IsExecutiveKeyDown()) ToggleAnnouncer();
}

void RelayPlayer::ToggleAnnouncer() {
    VoiceManager* voice = VoiceManager::Instance();
    if (!voice) return;
    // The state is read from the recorder, not from a flag kept here. Without a recorder the
    // result is false, which asks for announcing to stop.
    bool on = voice->recorder_ && voice->recorder_->interestGroup != VoiceManager::kAnnouncerGroup;
    SetAnnouncer(on);
}

void RelayPlayer::SetAnnouncer(bool on) {
    VoiceManager* voice = VoiceManager::Instance();
    // If the voice manager does not accept the switch, the other peers are not told and the
    // speaking text stays as it was. The value sent is is3D, hence the negation: announcing on
    // sends false, and the receivers run Set2DAudio.
    if (!voice || !voice->AnnouncerVoice(on)) return;
    // Everyone else hears an announcer flat, wherever they stand.
    if (engine::NetworkView* v = view()) v->Rpc(kAudioSourceCall, engine::RpcTarget::Others, !on);
    if (globalSpeakingTextObj) globalSpeakingTextObj->SetActive(on);
}

// Only records the values on this copy; nothing is sent and no voice group is joined.
void RelayPlayer::UpdateInterestGroup(uint8_t group, bool inBooth) {
    interestGroupID = group;
    isInBooth = inBooth;
}

// Changes nothing directly: this peer's copy is updated by the same remote call, and passes the
// same sender check, as the others. Without a view nothing is sent.
void RelayPlayer::OverrideInterestGroup(uint8_t group) {
    if (engine::NetworkView* v = view()) v->Rpc(kOverrideCall, engine::RpcTarget::All, group);
}

bool RelayPlayer::FromOwner(const engine::RpcInfo& info) const {
    engine::NetworkView* v = view();
    // 0 is ruled out first, so a sender without an actor number cannot match a view whose owner
    // number is 0 as well.
    return v && info.senderActor != 0 && info.senderActor == v->ownerActorNr();
}

void RelayPlayer::RpcOverrideInterestGroup(uint8_t group, const engine::RpcInfo& info) {
    if (!FromOwner(info) && !info.senderIsModerator) {
        engine::Debug::LogWarning("Refused " + std::string(kOverrideCall) + " on view " +
                                  std::to_string(info.viewNumber) + " from actor " + std::to_string(info.senderActor) +
                                  ": neither its owner nor a moderator");
        return;
    }
    interestGroupID = group;
    // Only the owner's copy switches the voice. The audio-source call it then sends comes from the
    // owner, so it passes FromOwner on the other peers even when a moderator asked for the
    // override.
    if (isLocal()) {
        // The value decides: group 0 announces, any other stops announcing.
        SetAnnouncer(group == VoiceManager::kAnnouncerGroup);
    } else if (globalSpeakingIndicator) {
        globalSpeakingIndicator->SetActive(group == VoiceManager::kAnnouncerGroup);
    }
    engine::Debug::Log("Override Player Interest Goup: " + std::to_string(group));
}

void RelayPlayer::RpcUpdateAudioSource(bool is3D, const engine::RpcInfo& info) {
    if (!FromOwner(info)) {
        engine::Debug::LogWarning("Refused " + std::string(kAudioSourceCall) + " on view " +
                                  std::to_string(info.viewNumber) + " from actor " + std::to_string(info.senderActor) +
                                  ": not its owner");
        return;
    }
    if (is3D)
        Set3DAudio();
    else
        Set2DAudio();
    engine::Debug::Log(std::string("Updated Audio Source: ") + (is3D ? "True" : "False"));
}

void RelayPlayer::Set3DAudio() {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    source->SetSpatialBlend(1.0f);
    // With a linear fall from 0 to 3 m a voice is at about half volume at 1.5 m and silent from 3
    // m on.
    source->rolloffMode = engine::AudioRolloffMode::Linear;
    source->SetMinDistance(0.0f);
    source->SetMaxDistance(kVoiceRange);
    bEditAudioSource = false;
}

void RelayPlayer::Set2DAudio() {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    // With a blend of 0 distance no longer affects the volume. Clearing the flag below keeps
    // Update from putting the source back to 3D.
    source->SetSpatialBlend(0.0f);
    source->SetMinDistance(0.0f);
    source->SetMaxDistance(kVoiceRange);
    bEditAudioSource = false;
}

void RelayPlayer::EnableHandCollider(bool enabled) {
    if (!handCollider) return;
    if (!enabled) {
        handCollider->SetLocalPosition(kParkedHandCollider);
        return;
    }
    // The collider is put where the hand is at the moment of the call and does not track it, so
    // following the hand takes repeated calls. Without an avatar or a hand target it stays where
    // it was.
    IxoHumanoidManger* avatar = IxoHumanoidManger::Instance();
    if (engine::Transform* hand = avatar ? avatar->rightHandTarget() : nullptr)
        handCollider->SetPosition(hand->position());
}
