// The avatar records built from live avatars, hands and the attendee's profile.
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/FingersTarget.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "core/DoNotDestroyData.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "multiplayer/messages/HumanoidNetworkingMessages.h"

namespace Kardel::Humanoid::HumanoidNetworking {

namespace {

// The avatar template's name: the remote template's, else the model's
// object name without the 7 characters instancing appended.
std::string PrefabName(const HumanoidControl& humanoid) {
    // The template's name is sent whole, because it carries nothing appended by instancing.
    if (humanoid.remoteAvatar) return humanoid.remoteAvatar->name;
    engine::Animator* rig = humanoid.avatarRig.get();
    // An avatar announces itself while it is created, before it has looked for its rig.
    if (!rig)
        for (auto* a : humanoid.gameObject()->GetComponentsInChildren<engine::Animator>(true))
            if (a->isHuman() && a != humanoid.targetsRig.get()) {
                rig = a;
                break;
            }
    // An avatar with neither a remote template nor a human rig is announced with an empty template
    // name.
    if (!rig) return {};
    const std::string& name = rig->gameObject()->name;
    // A 12-character object name is sent as its first 5 characters, and one of exactly 7 becomes
    // empty. The size test comes first because the subtraction is unsigned and would wrap for a
    // shorter name.
    return name.size() >= 7 ? name.substr(0, name.size() - 7) : std::string();
}

// Finds the bone number by comparing pointers with the avatar's own targets, so a target of
// another avatar gives 0. Zero means "no bone", and the pose constructors stop on it. The numbers
// travel in the record, so a change here changes what peers receive.
int8_t BoneOf(const HumanoidControl& humanoid, const HumanoidTarget* target) {
    if (!target) return 0;
    if (target == humanoid.hipsTarget.get()) return 1;
    if (target == humanoid.headTarget.get()) return 7;
    if (target == humanoid.leftHandTarget.get()) return 12;
    if (target == humanoid.rightHandTarget.get()) return 40;
    if (target == humanoid.leftFootTarget.get()) return 34;
    if (target == humanoid.rightFootTarget.get()) return 62;
    return 0;
}

} // namespace

InstantiateHumanoid::InstantiateHumanoid(const HumanoidControl& humanoid) {
    nwId = humanoid.nwId;
    // The cast keeps only the low byte, so 256 would become 0. HumanoidPlayer therefore overwrites
    // this field with its own WireId before it sends the record.
    humanoidId = static_cast<uint8_t>(humanoid.humanoidId);
    // The receiving side appends " (Remote)" to the name it is given, so the suffix is taken off
    // here to keep it from being doubled.
    name = CutText(StripRemoteSuffix(humanoid.gameObject()->name));
    avatarPrefabName = CutText(PrefabName(humanoid));
    physics = humanoid.physics;
    // The local attendee's profile, whichever local avatar is announced.
    DoNotDestroyData* profile = DoNotDestroyData::Instance();
    // Without a profile the looks keep their default values, while the ids, name, template and
    // physics flag are already filled in.
    if (!profile) return;
    nameTag = CutText(profile->NameTag);
    companyNameTag = CutText(profile->CompanyNameTag);
    // The profile holds a number but the record holds text, so 1 is sent as "1".
    gender = std::to_string(profile->Gender);
    skinColor = CutText(profile->SkinColor);
    shirtColor = CutText(profile->ShirtColor);
    pantsColor = CutText(profile->PantsColor);
    shoesColor = CutText(profile->ShoesColor);
    femaleEyeColor = CutText(profile->FemaleEyeColor);
    femaleHairStyle = CutText(profile->FemaleHairStyle);
    femaleSkinColor = CutText(profile->FemaleSkinColor);
    femaleShoeColor = CutText(profile->FemaleShoeColor);
    femaleOutfit = CutText(profile->FemaleOutfit);
}

DestroyHumanoid::DestroyHumanoid(const HumanoidControl& humanoid) {
    nwId = humanoid.nwId;
    humanoidId = static_cast<uint8_t>(humanoid.humanoidId);
}

// Fills the pose only for a target that belongs to this avatar and has a main bone with a target
// transform. Each early return leaves the remaining fields at their defaults.
HumanoidTargetPose::HumanoidTargetPose(const HumanoidControl& humanoid, HumanoidTarget* target) {
    boneId = BoneOf(humanoid, target);
    if (boneId == 0) return;
    // The target cannot be null here, since BoneOf gives a null target 0 and the constructor has
    // then returned.
    HumanoidTarget::TargetedBone* bone = target->main();
    if (!bone || !bone->target || !bone->target->transform) return;
    engine::Transform* t = bone->target->transform.get();
    // The position is relative to the avatar, but the rotation below is in world space, so a
    // reader must treat the two differently. For an unrotated, unscaled avatar at (2, 0, 0), a
    // hand at (2.5, 1, 0) is stored as (0.5, 1, 0).
    localPosition = Vector3S(humanoid.transform()->InverseTransformPoint(t->position()));
    rotation = Vector3S(t->rotation());
    positionConfidenceByte = ConfidenceToByte(bone->target->confidence.position);
    rotationConfidenceByte = ConfidenceToByte(bone->target->confidence.rotation);
}

// The base constructor runs first and sets boneId, which decides whether the fingers are read at
// all.
HumanoidHandPose::HumanoidHandPose(const HumanoidControl& humanoid, HandTarget* handTarget)
    : HumanoidTargetPose(humanoid, handTarget) {
    if (boneId == 0 || !handTarget) return;
    // The curls are refreshed from the hand first, so that the values read below belong to the
    // same moment as the hand's pose.
    FingersTarget::UpdateTargetCurlValues(handTarget);
    FingersTarget& f = handTarget->fingers;
    thumbCurl = f.thumb.curl();
    indexCurl = f.index.curl();
    middleCurl = f.middle.curl();
    ringCurl = f.ring.curl();
    littleCurl = f.little.curl();
    // The swings are filled in whatever the sync setting is; syncSwing is set later, by the
    // HumanoidPose constructor.
    thumbSwing = f.thumb.swing();
    indexSwing = f.index.swing();
    middleSwing = f.middle.swing();
    ringSwing = f.ring.swing();
    littleSwing = f.little.swing();
}

// Reads the animator of the targets rig, not the one of the visible model. Without a rig or
// controller the list stays empty.
HumanoidAnimatorParameters::HumanoidAnimatorParameters(const HumanoidControl& humanoid) {
    engine::Animator* rig = humanoid.targetsRig.get();
    if (!rig || !rig->hasController()) return;
    for (const auto& p : rig->parameters()) {
        // Parameters past the limit are left out. An entry holds a type and a value but no name,
        // so its place in the list is what identifies it, and the rig's order must be kept.
        if (parameters.size() >= static_cast<size_t>(kMaxAnimatorParameters)) break;
        AnimatorParameter out;
        switch (p.type) {
        case engine::AnimatorControllerParameterType::Float:
            out.type = ParameterType::Float;
            out.floatValue = rig->GetFloat(p.name);
            break;
        case engine::AnimatorControllerParameterType::Int:
            out.type = ParameterType::Int;
            out.intValue = rig->GetInteger(p.name);
            break;
        case engine::AnimatorControllerParameterType::Bool:
            out.type = ParameterType::Bool;
            out.boolValue = rig->GetBool(p.name);
            break;
        case engine::AnimatorControllerParameterType::Trigger:
            out.type = ParameterType::Trigger;
            // A trigger has no getter of its own here; its pending state is read as a bool and
            // shares boolValue.
            out.boolValue = rig->GetBool(p.name);
            break;
        }
        parameters.push_back(out);
    }
}

// Takes the whole avatar at one moment: animator parameters in the initializer, then the root in
// world space, then the six targets. A target that is missing is still present in the record, with
// bone number 0.
HumanoidPose::HumanoidPose(HumanoidControl& humanoid, float time, bool syncFingerSwing, bool face)
    : animatorParameters(humanoid) {
    nwId = humanoid.nwId;
    humanoidId = static_cast<uint8_t>(humanoid.humanoidId);
    poseTime = time;
    syncFace = face;
    position = Vector3S(humanoid.transform()->position());
    rotation = Vector3S(humanoid.transform()->rotation());
    hips = HumanoidTargetPose(humanoid, humanoid.hipsTarget.get());
    head = HumanoidTargetPose(humanoid, humanoid.headTarget.get());
    leftHand = HumanoidHandPose(humanoid, humanoid.leftHandTarget.get());
    rightHand = HumanoidHandPose(humanoid, humanoid.rightHandTarget.get());
    leftFoot = HumanoidTargetPose(humanoid, humanoid.leftFootTarget.get());
    rightFoot = HumanoidTargetPose(humanoid, humanoid.rightFootTarget.get());
    // This must follow the two hand assignments above, which replace the whole hand records and
    // would reset the flag.
    leftHand.syncSwing = rightHand.syncSwing = syncFingerSwing;
}

// Without a hand, or with a hand that has no avatar, the ids keep their defaults and isLeft is
// false; the object's number is stored regardless.
Grab::Grab(HandTarget* handTarget, uint64_t nwIdGrabbedObject, bool check, GrabType type) {
    if (handTarget && handTarget->humanoid) {
        nwId = handTarget->humanoid->nwId;
        humanoidId = static_cast<uint8_t>(handTarget->humanoid->humanoidId);
    }
    isLeft = handTarget && handTarget->isLeft;
    nwId_grabbedObject = nwIdGrabbedObject;
    rangeCheck = check;
    grabType = static_cast<int32_t>(type);
}

// Names the hand but not the object, so the receiver has to know what that hand is holding.
LetGo::LetGo(HandTarget* handTarget) {
    if (handTarget && handTarget->humanoid) {
        nwId = handTarget->humanoid->nwId;
        humanoidId = static_cast<uint8_t>(handTarget->humanoid->humanoidId);
    }
    isLeft = handTarget && handTarget->isLeft;
}

// The template name comes from the caller, unlike in the announcement, which works it out from the
// avatar itself.
ChangeAvatar::ChangeAvatar(const HumanoidControl& humanoid, std::string_view name) {
    nwId = humanoid.nwId;
    humanoidId = static_cast<uint8_t>(humanoid.humanoidId);
    avatarPrefabName = CutText(name);
}

// Position and rotation are stored as passed in; only the two ids are read from the avatar.
SyncTrackingSpace::SyncTrackingSpace(const HumanoidControl& humanoid, const engine::Vector3& p,
                                     const engine::Quaternion& r)
    : position(p), rotation(r) {
    nwId = humanoid.nwId;
    humanoidId = static_cast<uint8_t>(humanoid.humanoidId);
}

} // namespace Kardel::Humanoid::HumanoidNetworking
