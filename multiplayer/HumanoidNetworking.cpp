/*
 * Turns the records that arrive for a player into changes on the remote avatars that player owns.
 * The byte functions decode a record and pass it to the matching Receive overload, which checks
 * the sender's number, finds the avatar and applies the change. Instantiation has to come first:
 * it enters the avatar in the player's _humanoids list, where poses, grabs, let-gos, body changes
 * and removals look it up by humanoidId. Install must run before that, because it registers the
 * template the remote avatars are copied from.
 */
#include "multiplayer/HumanoidNetworking.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/HandInteraction.h"
#include "avatar/neighbours/Sensor.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RoomClient.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/Handle.h"
#include "interaction/NetworkSyncSwitch.h"
#include "multiplayer/AvatarCatalogue.h"
#include "multiplayer/HumanoidPlayer.h"
#include "multiplayer/RelayPlayer.h"

namespace Kardel::Humanoid::HumanoidNetworking {

namespace {

using Level = Pawn::PawnNetworking::DebugLevel;
// The heaviest object a hand may take, as the hands themselves allow.
constexpr float kMaxGrabbingMass = 10.0f;

// Label for the log: player 5 with humanoid 2 gives "5/2".
std::string Ids(uint64_t nwId, int humanoidId) { return std::to_string(nwId) + "/" + std::to_string(humanoidId); }

// Decode writes the reason into the string when it fails, and the refusal is reported on the
// player the bytes came in on. The caller gets an empty optional and has nothing more to do.
template <class T>
std::optional<T> DecodeOrRefuse(HumanoidPlayer& networking, std::span<const uint8_t> bytes, const char* message) {
    std::string reason;
    auto msg = Decode<T>(bytes, &reason);
    if (!msg) networking.Refuse(message, reason);
    return msg;
}

// A record is about the player it came in on, or it is a forgery.
bool NamesThisPlayer(HumanoidPlayer& networking, uint64_t nwId, const char* message) {
    if (nwId == networking.nwId()) return true;
    networking.Refuse(message, "it names player " + std::to_string(nwId) + ", not this one");
    return false;
}

// True for this peer's own player unless it is set to create remote copies of its own avatars. The
// handlers drop a message then, as the local avatar is already there.
bool LocalWithoutRemotes(HumanoidPlayer& networking) {
    return networking.isLocal() && !networking.createLocalRemotes();
}

// Empty references in the list are skipped, so an avatar that has been destroyed does not count
// against the limit.
size_t LivingRemotes(const HumanoidPlayer& networking) {
    size_t n = 0;
    for (const auto& h : networking._humanoids)
        if (h && h->isRemote) ++n;
    return n;
}

// Copies the sender's look onto the avatar. A texture name the part may not take is replaced by
// the default and noted, and all replacements go out in a single Mend call at the end. The name
// tags are taken as sent.
void Dress(HumanoidPlayer& n, HumanoidControl& avatar, const InstantiateHumanoid& msg) {
    using Part = AvatarCatalogue::Part;
    std::vector<std::string> mended;
    auto texture = [&](Part part, const std::string& name, const char* field) {
        std::string chosen = AvatarCatalogue::TextureOrDefault(part, name);
        if (chosen != name) mended.push_back(std::string(field) + " \"" + engine::Debug::Printable(name) + "\"");
        return chosen;
    };
    avatar.nameTag = msg.nameTag;
    avatar.companyNameTag = msg.companyNameTag;
    avatar.gender = AvatarCatalogue::ParseGender(msg.gender);
    // Comparing the text with its parsed number finds each gender that fell back: "3" parses to 3
    // and matches, while "7" or "03" parse to 0 and are noted.
    if (msg.gender != std::to_string(avatar.gender))
        mended.push_back("gender \"" + engine::Debug::Printable(msg.gender) + "\"");
    avatar.skinColor = texture(Part::Skin, msg.skinColor, "skinColor");
    avatar.shirtColor = texture(Part::Shirt, msg.shirtColor, "shirtColor");
    avatar.pantsColor = texture(Part::Pants, msg.pantsColor, "pantsColor");
    avatar.shoesColor = texture(Part::Shoes, msg.shoesColor, "shoesColor");
    avatar.femaleEyeColor = texture(Part::FemaleEye, msg.femaleEyeColor, "femaleEyeColor");
    avatar.femaleHairStyle = texture(Part::FemaleHair, msg.femaleHairStyle, "femaleHairStyle");
    avatar.femaleSkinColor = texture(Part::FemaleSkin, msg.femaleSkinColor, "femaleSkinColor");
    avatar.femaleShoeColor = texture(Part::FemaleShoe, msg.femaleShoeColor, "femaleShoeColor");
    avatar.femaleOutfit = texture(Part::FemaleOutfit, msg.femaleOutfit, "femaleOutfit");
    if (mended.empty()) return;
    std::string what;
    for (const auto& m : mended) what += (what.empty() ? "" : ", ") + m;
    n.Mend("RpcInstantiateHumanoid", what + " not in the catalogue; the defaults are used");
}

void SetAnimator(HumanoidTarget* target, bool on) {
    if (!target) return;
    if (Sensor* animator = target->animator()) animator->enabled = on;
}

// Applies one body part of a pose. A bone number of 0 means the pose does not carry the part, and
// a number GetTarget does not know is ignored too. For a part that is carried, the animator is
// switched off so that it does not work against the received values.
void ApplyPart(HumanoidControl& avatar, const HumanoidTargetPose& part, const HumanoidHandPose* hand) {
    if (part.boneId == 0) return;
    HumanoidTarget* target = GetTarget(avatar, part.boneId);
    if (!target) return;
    SetAnimator(target, false);
    // 12 and 40 are the left and right hand in GetTarget. The fingers are set before the main bone
    // is checked, so they follow the pose even when the hand has no target transform.
    if (hand && (part.boneId == 12 || part.boneId == 40))
        if (auto* handTarget = dynamic_cast<HandTarget*>(target)) {
            FingersTarget& f = handTarget->fingers;
            f.thumb.SetCurl(hand->thumbCurl);
            f.index.SetCurl(hand->indexCurl);
            f.middle.SetCurl(hand->middleCurl);
            f.ring.SetCurl(hand->ringCurl);
            f.little.SetCurl(hand->littleCurl);
            // Curls are always applied, swings only when the sender included them; otherwise the
            // earlier swings stay.
            if (hand->syncSwing) {
                f.thumb.SetSwing(hand->thumbSwing);
                f.index.SetSwing(hand->indexSwing);
                f.middle.SetSwing(hand->middleSwing);
                f.ring.SetSwing(hand->ringSwing);
                f.little.SetSwing(hand->littleSwing);
            }
        }
    HumanoidTarget::TargetedBone* main = target->main();
    if (!main || !main->target || !main->target->transform) return;
    auto& t = *main->target;
    // A value is taken only if it is at least as confident as the one in place. Equality has to
    // pass, or a steady stream at one confidence would stop after the first pose: with 0.5 stored,
    // 0.5 is applied and 0.3 is not. Position and rotation are judged separately.
    if (part.positionConfidence() >= t.confidence.position) {
        // The position is relative to the avatar, so the avatar's own transform must already be
        // set from the same pose. The rotation below is used as sent, without such a conversion.
        t.transform->SetPosition(avatar.transform()->TransformPoint(part.localPosition.vector3()));
        t.confidence.position = part.positionConfidence();
    }
    if (part.rotationConfidence() >= t.confidence.rotation) {
        t.transform->SetRotation(part.rotation.quaternion());
        t.confidence.rotation = part.rotationConfidence();
    }
}

// On the object, above it or below it.
template <class T>
bool Carries(engine::GameObject* obj) {
    // The walk starts at the object itself and goes up to the root. This way a part deep inside a
    // player or an avatar is found as well as its top object.
    for (engine::Transform* t = obj->transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<T>()) return true;
    return !obj->GetComponentsInChildren<T>(true).empty();
}

} // namespace

// ---- decode and apply ----

void ReceiveInstantiate(HumanoidPlayer& n, std::span<const uint8_t> bytes) {
    if (auto msg = DecodeOrRefuse<InstantiateHumanoid>(n, bytes, "RpcInstantiateHumanoid")) Receive(n, *msg);
}
void ReceiveDestroy(HumanoidPlayer& n, std::span<const uint8_t> bytes) {
    if (auto msg = DecodeOrRefuse<DestroyHumanoid>(n, bytes, "RpcDestroyHumanoid")) Receive(n, *msg);
}
void ReceiveHumanoidPose(HumanoidPlayer& n, std::span<const uint8_t> bytes) {
    // An empty record is passed over silently, not reported as a refusal.
    if (bytes.empty()) return;
    if (auto msg = DecodeOrRefuse<HumanoidPose>(n, bytes, "HumanoidPose")) Receive(n, *msg);
}
void ReceiveGrab(HumanoidPlayer& n, std::span<const uint8_t> bytes) {
    if (auto msg = DecodeOrRefuse<Grab>(n, bytes, "RpcGrab")) Receive(n, *msg);
}
void ReceiveLetGo(HumanoidPlayer& n, std::span<const uint8_t> bytes) {
    if (auto msg = DecodeOrRefuse<LetGo>(n, bytes, "RpcLetGo")) Receive(n, *msg);
}
void ReceiveChangeAvatar(HumanoidPlayer& n, std::span<const uint8_t> bytes) {
    if (auto msg = DecodeOrRefuse<ChangeAvatar>(n, bytes, "RpcChangeAvatar")) Receive(n, *msg);
}
void ReceiveSyncTrackingSpace(HumanoidPlayer& n, std::span<const uint8_t> bytes) {
    if (auto msg = DecodeOrRefuse<SyncTrackingSpace>(n, bytes, "RpcSyncTracking")) Receive(n, *msg);
}

// Creates the remote avatar for a player. The checks run from the cheapest to the costliest, and
// nothing is created until all of them have passed. Each failure ends the call and leaves the
// player's existing avatars as they were.
void Receive(HumanoidPlayer& receiver, const InstantiateHumanoid& msg) {
    if (!NamesThisPlayer(receiver, msg.nwId, "RpcInstantiateHumanoid")) return;
    HumanoidPlayer* n = GetHumanoidNetworking(receiver, msg.nwId);
    if (!n) {
        if (receiver.Logs(Level::Error))
            receiver.DebugLog("Could not find Networking for Instantiate Humanoid " + Ids(msg.nwId, msg.humanoidId));
        return;
    }
    if (LocalWithoutRemotes(*n)) {
        if (n->Logs(Level::Debug))
            n->DebugLog("Remote Humanoid " + Ids(msg.nwId, msg.humanoidId) +
                        " is local and local remotes are not created");
        return;
    }
    // A repeated message keeps the avatar that is there. This also keeps a humanoidId unique among
    // the living avatars of one player, which the look-ups rely on.
    if (FindRemoteHumanoid(n->_humanoids, msg.humanoidId)) {
        if (n->Logs(Level::Warning))
            n->DebugLog("Remote Humanoid " + Ids(msg.nwId, msg.humanoidId) + " already exists");
        return;
    }
    // Has to stand before LoadTemplate, because the name comes from the peer and would otherwise
    // choose any template.
    if (!AvatarCatalogue::IsBodyTemplate(msg.avatarPrefabName)) {
        n->Refuse("RpcInstantiateHumanoid",
                  "the body \"" + engine::Debug::Printable(msg.avatarPrefabName) + "\" is not in the catalogue");
        return;
    }
    // Tested before the new avatar is added, so a player can reach exactly kMaxRemoteHumanoids and
    // the next one is refused.
    if (LivingRemotes(*n) >= kMaxRemoteHumanoids) {
        n->Refuse("RpcInstantiateHumanoid",
                  "the sender already has " + std::to_string(kMaxRemoteHumanoids) + " avatars");
        return;
    }
    // Asked only after the checks above, so a duplicate, an unknown body or an avatar over the
    // limit never gets this far.
    if (!n->TakeInstantiation()) return;
    // Loaded first, so that a missing template leaves nothing half made.
    engine::GameObject* avatarPrefab = engine::Resources::LoadTemplate(msg.avatarPrefabName);
    if (!avatarPrefab) {
        if (n->Logs(Level::Error))
            n->DebugError("Could not load remote avatar " + msg.avatarPrefabName +
                          ". Is it located in a Resources folder?");
        return;
    }
    if (n->Logs(Level::Info)) n->DebugLog("Receive Instantiate Humanoid " + Ids(msg.nwId, msg.humanoidId));
    // The avatar starts at the origin; the first pose received moves it to its place.
    HumanoidControl* avatar = InstantiateRemoteHumanoid(msg.name, engine::Vector3::zero, engine::Quaternion::identity);
    if (!avatar) return;
    // Owned by the player that made it, which clears this when it goes.
    avatar->humanoidNetworking = n;
    // humanoidId is the key by which later messages find this avatar, together with the list of
    // the player it belongs to.
    avatar->nwId = msg.nwId;
    avatar->humanoidId = msg.humanoidId;
    Dress(*n, *avatar, msg);
    if (n->Logs(Level::Info)) n->DebugLog("Remote Humanoid " + Ids(msg.nwId, msg.humanoidId) + " Added");
    avatar->physics = msg.physics;
    avatar->LocalChangeAvatar(avatarPrefab);
    // From here on poses, grabs and the other messages can find the avatar, which by now is
    // dressed and has been given its body.
    n->_humanoids.emplace_back(avatar);
}

// An unknown humanoidId is ignored without a log line. The entry in _humanoids is not erased here,
// which is why the code that walks the list tests each reference first.
void Receive(HumanoidPlayer& receiver, const DestroyHumanoid& msg) {
    if (LocalWithoutRemotes(receiver)) return;
    if (!NamesThisPlayer(receiver, msg.nwId, "RpcDestroyHumanoid")) return;
    if (HumanoidControl* avatar = FindRemoteHumanoid(receiver._humanoids, msg.humanoidId))
        engine::Object::Destroy(avatar->gameObject());
}

// Applies a pose to the avatar it names and then remembers it for the next one. The record is not
// const because the time of arrival is stamped into it.
void Receive(HumanoidPlayer& receiver, HumanoidPose& pose) {
    pose.receiveTime = engine::Time::time();
    if (!NamesThisPlayer(receiver, pose.nwId, "HumanoidPose")) return;
    HumanoidPlayer* n = GetHumanoidNetworking(receiver, pose.nwId);
    if (!n) {
        if (receiver.Logs(Level::Error))
            receiver.DebugLog("Could not find Networking for Humanoid Pose " + Ids(pose.nwId, pose.humanoidId));
        return;
    }
    if (LocalWithoutRemotes(*n)) return;
    HumanoidControl* avatar = FindRemoteHumanoid(n->_humanoids, pose.humanoidId);
    if (!avatar) {
        if (n->Logs(Level::Warning)) n->DebugWarning("Could not find humanoid: " + Ids(pose.nwId, pose.humanoidId));
        return;
    }
    if (n->Logs(Level::Debug)) n->DebugLog("Receive HumanoidPose " + Ids(pose.nwId, pose.humanoidId));
    // The previous pose must be read before SetLastPose stores this one, or the velocity would be
    // worked out from a pose and itself.
    ReceiveHumanoidPose(*avatar, pose, n->LastPoseOf(pose.humanoidId), n->smoothing());
    // A copy of one's own avatar is moved one unit forward, so it does not stand inside the
    // original. The shift does not add up, since each pose sets the position afresh before it.
    if (n->createLocalRemotes())
        avatar->transform()->SetPosition(avatar->transform()->position() + avatar->transform()->forward());
    n->SetLastPose(pose);
}

// Places the avatar first and its parts afterwards, because the part positions are relative to it.
// lastPose may be null, as for a first pose; the velocity is then left alone.
void ReceiveHumanoidPose(HumanoidControl& avatar, const HumanoidPose& pose, const HumanoidPose* lastPose,
                         Pawn::PawnNetworking::Smoothing) {
    avatar.transform()->SetPositionAndRotation(pose.position.vector3(), pose.rotation.quaternion());
    // The sender says where the avatar stands: a fall this copy was in ends
    // here, so it cannot gather speed from pose to pose.
    avatar.gravitationalVelocity = engine::Vector3::zero;
    if (lastPose) {
        // Uses the sender's clock, so delays on the way do not distort the speed: 0.2 m between
        // poses stamped 10.0 and 10.1 s gives 2 m/s. A repeated or older pose has dt of 0 or less
        // and keeps the former velocity, which also avoids a division by zero.
        const float dt = pose.poseTime - lastPose->poseTime;
        if (dt > 0) avatar.velocity = (pose.position.vector3() - lastPose->position.vector3()) / dt;
    }
    // All six animators are switched on first, and ApplyPart switches off those whose part is in
    // the pose. A part the sender stops including is therefore handed back to its animator.
    for (HumanoidTarget* t : std::initializer_list<HumanoidTarget*>{
             avatar.headTarget.get(), avatar.leftHandTarget.get(), avatar.rightHandTarget.get(),
             avatar.hipsTarget.get(), avatar.leftFootTarget.get(), avatar.rightFootTarget.get()})
        SetAnimator(t, true);
    ApplyPart(avatar, pose.hips, nullptr);
    ApplyPart(avatar, pose.head, nullptr);
    // The neck is derived from the head, so this has to follow the head's ApplyPart.
    if (HeadTarget* head = avatar.headTarget.get())
        if (head->headAnimator) head->headAnimator->UpdateNeckTargetFromHead();
    ApplyPart(avatar, pose.leftHand, &pose.leftHand);
    ApplyPart(avatar, pose.rightHand, &pose.rightHand);
    ApplyPart(avatar, pose.leftFoot, nullptr);
    ApplyPart(avatar, pose.rightFoot, nullptr);
    avatar.CopyRigToTargets();
}

// Lets a hand of a remote avatar take an object. The avatar, the object and GrabRefusal are
// checked in that order, so an unknown avatar is reported even if the object is missing too. A
// grabType other than Pinch is treated as a whole-hand grab, so an unknown number still gives a
// valid type.
void Receive(HumanoidPlayer& receiver, const Grab& msg) {
    if (!NamesThisPlayer(receiver, msg.nwId, "RpcGrab")) return;
    // Looked up ahead of the avatar so that the log line can name it; null is allowed until the
    // test further down.
    engine::GameObject* obj = receiver.GetGameObject(msg.nwId_grabbedObject);
    if (receiver.Logs(Level::Info))
        receiver.DebugLog("GrabEvent " + (obj ? engine::Debug::Printable(obj->name) : "null"));
    HumanoidControl* avatar = FindRemoteHumanoid(receiver._humanoids, msg.humanoidId);
    // Once a second at most: a peer can send these at any rate.
    if (!avatar) {
        if (receiver.Logs(Level::Warning))
            engine::Debug::LogWarningFrom("Humanoid: grabs for unknown humanoids",
                                          std::to_string(receiver.nwId()) +
                                              ": Could not find humanoid: " + std::to_string(msg.humanoidId));
        return;
    }
    if (!obj) {
        if (receiver.Logs(Level::Warning))
            engine::Debug::LogWarningFrom("Humanoid: grabs of unknown objects",
                                          std::to_string(receiver.nwId()) + ": Grab: no object with network view " +
                                              std::to_string(msg.nwId_grabbedObject));
        return;
    }
    // An empty string means the object may be taken; any other text is the reason for the refusal.
    if (std::string why = GrabRefusal(obj); !why.empty()) {
        receiver.Refuse("RpcGrab", why);
        return;
    }
    HandTarget* hand = msg.isLeft ? avatar->leftHandTarget.get() : avatar->rightHandTarget.get();
    if (!hand) return;
    // Through the hands' own networked grab: refused as a local grab would be.
    HandInteraction::ReceivedGrab(hand, obj, msg.rangeCheck,
                                  msg.grabType == static_cast<int32_t>(Grab::GrabType::Pinch)
                                      ? HandInteraction::GrabType::Pinch
                                      : HandInteraction::GrabType::HandGrab);
}

// Only the hand is passed on, not an object, so the message need not say what is being released.
void Receive(HumanoidPlayer& receiver, const LetGo& msg) {
    if (!NamesThisPlayer(receiver, msg.nwId, "RpcLetGo")) return;
    HumanoidControl* avatar = FindRemoteHumanoid(receiver._humanoids, msg.humanoidId);
    if (!avatar) {
        if (receiver.Logs(Level::Warning))
            engine::Debug::LogWarningFrom("Humanoid: let-gos for unknown humanoids",
                                          "Could not find humanoid: " + std::to_string(msg.humanoidId));
        return;
    }
    HandTarget* hand = msg.isLeft ? avatar->leftHandTarget.get() : avatar->rightHandTarget.get();
    if (!hand) return;
    HandInteraction::ReceivedLetGo(hand);
}

// Changes the body of an avatar that already exists. The HumanoidControl stays the same and keeps
// its nwId, humanoidId and place in the list, so later messages still find it.
void Receive(HumanoidPlayer& receiver, const ChangeAvatar& msg) {
    receiver.DebugLog("Receive Change Avatar");
    if (msg.nwId != receiver.nwId()) {
        // Another attendee's avatar is not this sender's to change; a number
        // that names nobody is dropped as before.
        if (receiver.GetGameObject(msg.nwId)) NamesThisPlayer(receiver, msg.nwId, "RpcChangeAvatar");
        return;
    }
    HumanoidPlayer* n = GetHumanoidNetworking(receiver, msg.nwId);
    if (!n) return;
    if (LocalWithoutRemotes(*n)) {
        n->DebugLog("DOn't change the local avatar");
        return;
    }
    HumanoidControl* avatar = FindRemoteHumanoid(n->_humanoids, msg.humanoidId);
    if (!avatar) {
        if (n->Logs(Level::Warning))
            engine::Debug::LogWarning("Could not find humanoid: " + std::to_string(msg.humanoidId));
        return;
    }
    // The same condition as at instantiation: the body name must be in the catalogue before it is
    // used to load a template.
    if (!AvatarCatalogue::IsBodyTemplate(msg.avatarPrefabName)) {
        n->Refuse("RpcChangeAvatar",
                  "the body \"" + engine::Debug::Printable(msg.avatarPrefabName) + "\" is not in the catalogue");
        return;
    }
    // Comes after the name check, so a refused body does not reach it; on false the present body
    // stays.
    if (!n->TakeChange()) return;
    engine::GameObject* avatarPrefab = engine::Resources::LoadTemplate(msg.avatarPrefabName);
    if (!avatarPrefab) {
        if (n->Logs(Level::Error))
            engine::Debug::LogError("Could not load remote avatar " + msg.avatarPrefabName +
                                    ". Is it located in a Resources folder?");
        return;
    }
    if (n->Logs(Level::Info))
        n->DebugLog("Receive Change Avatar " + Ids(msg.nwId, msg.humanoidId) + " " + msg.avatarPrefabName);
    avatar->LocalChangeAvatar(avatarPrefab);
}

void Receive(HumanoidPlayer&, const SyncTrackingSpace& msg) {
    // Changes nothing; dead registry entries are skipped.
    for (const auto& ref : HumanoidControl::allHumanoids()) {
        HumanoidControl* h = ref.get();
        if (!h || h->isRemote) continue;
        if (h->nwId == msg.nwId) continue;
        if (h->nwId < msg.nwId) break;
        engine::Debug::Log("receive tracking sync");
    }
}

// ---- look-ups ----

HumanoidControl* FindRemoteHumanoid(const std::vector<engine::Ref<HumanoidControl>>& humanoids, int humanoidId) {
    // The list belongs to one player, so humanoidId need only be unique within it. Empty
    // references are passed over and avatars that are not remote never match.
    for (const auto& ref : humanoids) {
        HumanoidControl* h = ref.get();
        if (h && h->isRemote && h->humanoidId == humanoidId) return h;
    }
    return nullptr;
}

// Makes an avatar object marked as remote, without a body; the caller gives it one with
// LocalChangeAvatar. Returns null only when the template is not registered.
HumanoidControl* InstantiateRemoteHumanoid(std::string_view name, const engine::Vector3& position,
                                           const engine::Quaternion& rotation) {
    engine::GameObject* prefab = engine::Resources::LoadTemplate(kRemoteHumanoidTemplate);
    if (!prefab) {
        engine::Debug::LogError("Could not load remote avatar " + std::string(kRemoteHumanoidTemplate) +
                                ". Is it located in a Resources folder?");
        return nullptr;
    }
    engine::GameObject* copy = engine::Object::Instantiate(prefab, position, rotation);
    copy->name = std::string(name) + " (Remote)";
    // How the venue tells other attendees' avatars from the local one.
    copy->tag = kRemoteHumanoidTag;
    // The template registered in Install is empty, so the component is normally missing here and
    // added below. A template that brings its own skips that branch.
    HumanoidControl* humanoid = copy->GetComponent<HumanoidControl>();
    if (!humanoid) {
        // Added while the copy sleeps, so that its creation step already
        // knows it is remote and does not announce it.
        const bool active = copy->activeSelf();
        // The former active state is put back only after isRemote is set; activating the copy
        // earlier would let it start as a local avatar.
        copy->SetActive(false);
        humanoid = copy->AddComponent<HumanoidControl>();
        humanoid->isRemote = true;
        copy->SetActive(active);
    }
    // Needed for a copy that already had the component, since the branch above did not mark it.
    humanoid->isRemote = true;
    return humanoid;
}

// Compares with the given player first, which saves the look-up in the usual case. Null means that
// the number names no object, or one without a HumanoidPlayer on it.
HumanoidPlayer* GetHumanoidNetworking(HumanoidPlayer& networking, uint64_t nwId) {
    if (networking.nwId() == nwId) return &networking;
    engine::GameObject* obj = networking.GetGameObject(nwId);
    return obj ? obj->GetComponent<HumanoidPlayer>() : nullptr;
}

// Maps the bone numbers used in poses to the avatar's targets. The numbers have to agree with what
// the sender writes, and 12 and 40 also with the finger test in ApplyPart. The result can be null
// for a known number too, when the avatar lacks that target.
HumanoidTarget* GetTarget(HumanoidControl& h, int boneId) {
    switch (boneId) {
    case 1:
        return h.hipsTarget.get();
    case 7:
        return h.headTarget.get();
    case 12:
        return h.leftHandTarget.get();
    case 34:
        return h.leftFootTarget.get();
    case 40:
        return h.rightHandTarget.get();
    case 62:
        return h.rightFootTarget.get();
    default:
        return nullptr;
    }
}

std::vector<HumanoidControl*> FindLocalHumanoids() {
    std::vector<HumanoidControl*> out;
    for (HumanoidControl* h : engine::FindObjectsOfType<HumanoidControl>())
        if (!h->isRemote) out.push_back(h);
    return out;
}

// Returns the first reason against a grab, or an empty string if there is none. The tests for
// players and avatars look above and below the object, so neither a person nor a part of one can
// be carried off.
std::string GrabRefusal(engine::GameObject* obj) {
    if (!obj) return "there is no such object";
    const std::string name = "\"" + engine::Debug::Printable(obj->name) + "\"";
    if (Carries<HumanoidPlayer>(obj)) return name + " carries a HumanoidPlayer";
    if (Carries<::RelayPlayer>(obj)) return name + " carries a RelayPlayer";
    if (Carries<HumanoidControl>(obj)) return name + " carries a HumanoidControl";
    // Looks at the object itself only, while the handles are searched for below it as well; a
    // single handle marked NoGrab rules out the whole object.
    if (obj->GetComponent<NoGrab>()) return name + " may not be grabbed";
    for (Handle* handle : obj->GetComponentsInChildren<Handle>(true))
        if (handle->grabType == Handle::GrabType::NoGrab) return name + " has a handle that may not be grabbed";
    // The limit itself is allowed: 10 kg passes and 10.5 kg is refused. An object without a
    // Rigidbody has no mass to test.
    if (auto* body = obj->GetComponent<engine::Rigidbody>(); body && body->mass() > kMaxGrabbingMass)
        return name + " is heavier than " + std::to_string(static_cast<int>(kMaxGrabbingMass)) + " kg";
    return {};
}

// ---- synchronisation switch ----

void DisableNetworkSync(engine::GameObject* obj, bool localHolder) {
    // Stops both ways an object's movement is shared, the view and the TransformSync. Each is
    // optional, so an object with just one of them, or neither, is handled too.
    // ReenableNetworkSync is the counterpart.
    engine::Debug::Log("Disable Network Sync");
    if (!obj) return;
    if (auto* view = obj->GetComponent<engine::NetworkView>()) {
        // Only the peer whose avatar took it asks for the object.
        if (localHolder && !view->IsMine()) view->RequestOwnership();
        view->synchronization = engine::ViewSynchronization::Off;
    }
    if (auto* sync = obj->GetComponent<engine::TransformSync>()) {
        sync->synchronizePosition = false;
        sync->synchronizeRotation = false;
        sync->SetEnabled(false);
    }
}

// Sets fixed values and does not recall earlier ones: afterwards the view is UnreliableOnChange
// and both position and rotation are synchronised. Ownership stays with whoever has it, so the
// second argument plays no part.
void ReenableNetworkSync(engine::GameObject* obj, bool) {
    engine::Debug::Log("ReenableNetworkSync");
    if (!obj) return;
    if (auto* view = obj->GetComponent<engine::NetworkView>())
        view->synchronization = engine::ViewSynchronization::UnreliableOnChange;
    if (auto* sync = obj->GetComponent<engine::TransformSync>()) {
        sync->synchronizePosition = true;
        sync->synchronizeRotation = true;
        sync->SetEnabled(true);
    }
}

// Registers the two templates and hands the synchronisation functions to NetworkSyncSwitch, so
// that code there can switch an object without depending on this one.
void Install() {
    // The view is told to observe the player component, so both have to be added before
    // AddObserved is called.
    engine::Resources::RegisterTemplate(HumanoidPlayer::kTemplateName, [](engine::GameObject& root) {
        auto* view = root.AddComponent<engine::NetworkView>();
        auto* player = root.AddComponent<HumanoidPlayer>();
        view->AddObserved(player);
    });
    // The avatar component is added to each copy (it cannot be copied).
    engine::Resources::RegisterTemplate(kRemoteHumanoidTemplate, [](engine::GameObject&) {});
    // The lambdas capture nothing, so they hold no object that could go away before they are
    // called.
    NetworkSyncSwitch::Install({[](engine::GameObject* obj, bool local) { DisableNetworkSync(obj, local); },
                                [](engine::GameObject* obj, bool local) { ReenableNetworkSync(obj, local); }});
}

} // namespace Kardel::Humanoid::HumanoidNetworking
