/*
 * Shows recorded poses on a humanoid's targets, scores how near the body is to one, and records
 * new ones from the targets. Pose passes its calls on to its BonePose and BlendshapePose entries.
 * A bone entry's values are held in the axes of a reference bone, or of the humanoid root if there
 * is none, so showing multiplies by that rotation and recording by its inverse. Plain showing
 * starts from the bone's base pose, additive showing from where the target is now. UpdatePose
 * finds or adds an entry per bone, records into it and ends with Cleanup.
 */
#include "avatar/poses/Pose.h"

#include <algorithm>

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(Pose)

using Tracking::Bone;
using Tracking::BoneReference;
using Tracking::BoneType;
using Tracking::Side;
using Tracking::SideBone;
using TargetedBone = HumanoidControl::TargetedBone;

namespace {

engine::Transform* TargetOf(TargetedBone* b) { return b && b->target ? b->target->transform.get() : nullptr; }
engine::Transform* BoneOf(TargetedBone* b) { return b && b->bone ? b->bone->transform.get() : nullptr; }

engine::Quaternion RootRotation(HumanoidControl* h) { return h->transform()->rotation(); }

engine::Vector3 MirrorTranslation(const engine::Vector3& t) { return {-t.x, t.y, t.z}; }
// Mirroring along the x axis keeps turns about x and reverses those about y and z: a yaw of 30
// degrees becomes -30, a pitch of 30 stays.
engine::Quaternion MirrorRotation(const engine::Quaternion& q) { return {q.x, -q.y, -q.z, q.w}; }

engine::Vector3 LerpOne(const engine::Vector3& to, float w) {
    // Weight 0 gives factor 1, which leaves the scale alone; a factor of 3 at weight 0.5 gives 2.
    return engine::Vector3::Lerp(engine::Vector3::one, to, w);
}

// The bone the plain lookup finds for a sided operation: AnySide reads boneId.
TargetedBone* Lookup(HumanoidControl* h, const BoneReference& ref, Side side) {
    return side == Side::AnySide ? h->GetBone(ref.boneId()) : h->GetBone(side, ref.sideBoneId());
}

// Real bones only: None and the Count values name nothing to record.
bool RecordableId(const BoneReference& ref, Side side) {
    if (side == Side::AnySide) {
        int id = static_cast<int>(ref.boneId());
        return id >= 1 && id < static_cast<int>(Bone::Count);
    }
    int id = static_cast<int>(ref.sideBoneId());
    return id >= 1 && id < static_cast<int>(SideBone::Count);
}

bool HasReferenceId(const BoneReference& ref, Side side) {
    return side == Side::AnySide ? ref.boneId() != Bone::None : ref.sideBoneId() != SideBone::None;
}

} // namespace

// ---- BonePose ----

bool BonePose::Mirrors(Side showSide) const {
    // A side entry with no side of its own is shown as it stands on the left and mirrored on the
    // right. An entry that names its side is not mirrored, because its values already belong to
    // that side.
    return boneRef.type == BoneType::SideBones && showSide == Side::Right && boneRef.side == Side::AnySide;
}

void BonePose::ShowPose(HumanoidControl* humanoid, float value) {
    if (!humanoid) return;
    TargetedBone* bone = humanoid->GetBone(boneRef.boneId());
    engine::Transform* target = TargetOf(bone);
    if (!target) return;
    TargetedBone* reference = humanoid->GetBone(referenceBoneRef.boneId());
    bool counts = referenceBoneRef.boneId() != Bone::None && TargetOf(reference);
    engine::Quaternion r = counts ? reference->bone->targetRotation() : RootRotation(humanoid);
    engine::Vector3 sourceScale = counts ? TargetOf(reference)->lossyScale() : humanoid->transform()->lossyScale();
    float w = std::clamp(value, 0.0f, 1.0f);
    // The offset is turned into world axes and weighted: translation (0, 0, 0.2) with a reference
    // yawed 90 degrees and w 0.5 moves the target 0.1 along world x from its base.
    if (setTranslation) target->SetPosition(bone->TargetBasePosition() + w * (r * translation));
    if (setRotation) target->SetRotation(engine::Quaternion::Slerp(bone->TargetBaseRotation(), r * rotation, w));
    if (setScale) target->SetLocalScale(engine::Vector3::Scale(sourceScale, LerpOne(r * scale, w)));
}

void BonePose::ShowPose(HumanoidControl* humanoid, Side showSide, float value) {
    Show(humanoid, showSide, value, false);
}

void BonePose::ShowPoseAdditive(HumanoidControl* humanoid, Side showSide, float value) {
    Show(humanoid, showSide, value, true);
}

void BonePose::Show(HumanoidControl* humanoid, Side showSide, float value, bool additive) {
    if (!humanoid) return;
    TargetedBone* bone = humanoid->GetBone(showSide, boneRef.sideBoneId());
    engine::Transform* target = TargetOf(bone);
    if (!target) return;
    TargetedBone* reference = humanoid->GetBone(showSide, referenceBoneRef.sideBoneId());
    // The reference counts only if it has a bone transform, but its rotation is read from its
    // target; lacking either, the root's axes serve.
    bool counts = BoneOf(reference) != nullptr;
    engine::Transform* refTarget = counts ? TargetOf(reference) : nullptr;
    engine::Quaternion r = refTarget ? refTarget->rotation() : RootRotation(humanoid);
    engine::Vector3 sourceScale = refTarget ? refTarget->lossyScale() : humanoid->transform()->lossyScale();
    bool mirror = Mirrors(showSide);
    engine::Vector3 t = mirror ? MirrorTranslation(translation) : translation;
    engine::Quaternion q = mirror ? MirrorRotation(rotation) : rotation;
    float w = std::clamp(value, 0.0f, 1.0f);
    if (additive) {
        // Starting from the current pose makes repeated calls build up: with r * q at yaw 40 and w
        // 0.5, a target at yaw 0 goes to 20, then to 30. The base pose plays no part here.
        if (setTranslation) target->SetPosition(target->position() + w * (r * t));
        if (setRotation) target->SetRotation(engine::Quaternion::Slerp(target->rotation(), r * q, w));
        if (setScale) target->SetLocalScale(engine::Vector3::Scale(target->localScale(), LerpOne(r * scale, w)));
        return;
    }
    if (setTranslation) target->SetPosition(bone->TargetBasePosition() + w * (r * t));
    if (setRotation) target->SetRotation(engine::Quaternion::Slerp(bone->TargetBaseRotation(), r * q, w));
    if (setScale) target->SetLocalScale(engine::Vector3::Scale(sourceScale, LerpOne(r * scale, w)));
}

float BonePose::GetScore(HumanoidControl* humanoid, Side side) {
    if (!humanoid || !setRotation) return 0.0f;
    TargetedBone* bone = humanoid->GetBone(side, boneRef.sideBoneId());
    if (!TargetOf(bone) || !BoneOf(bone)) return 0.0f;
    TargetedBone* reference = humanoid->GetBone(side, referenceBoneRef.sideBoneId());
    engine::Quaternion r = BoneOf(reference) ? reference->bone->targetRotation() : RootRotation(humanoid);
    engine::Quaternion q = Mirrors(side) ? MirrorRotation(rotation) : rotation;
    float angle = engine::Quaternion::Angle(bone->bone->targetRotation(), r * q);
    // 0 degrees off gives 1 and 90 or more gives 0. Squaring favours close matches: 9 degrees off
    // gives 0.9 and then 0.81, 45 degrees gives 0.5 and then 0.25.
    float s = std::clamp((90.0f - angle) / 90.0f, 0.0f, 1.0f);
    return s * s;
}

void BonePose::UpdateTranslation(HumanoidControl* humanoid, Side side) {
    // An id that names no real bone, or a bone without a target, leaves the entry and its flags as
    // they were.
    if (!humanoid || !RecordableId(boneRef, side)) return;
    TargetedBone* bone = Lookup(humanoid, boneRef, side);
    engine::Transform* target = TargetOf(bone);
    if (!target) return;
    setTranslation = true;
    engine::Vector3 base = bone->TargetBasePosition();
    if (HasReferenceId(referenceBoneRef, side)) {
        TargetedBone* reference = Lookup(humanoid, referenceBoneRef, side);
        engine::Quaternion r = TargetOf(reference) ? reference->bone->targetRotation() : RootRotation(humanoid);
        // The inverse of the step in ShowPose: the world offset from the base goes back into the
        // reference's axes.
        translation = engine::Quaternion::Inverse(r) * (target->position() - base);
        // The limit is on the squared length, so offsets up to about 0.032 switch translation off:
        // 0.03 gives 0.0009, 0.04 gives 0.0016. With the root as reference the flag stays on at
        // any length.
        setTranslation = translation.sqrMagnitude() > 0.001f;
    } else {
        translation = engine::Quaternion::Inverse(RootRotation(humanoid)) * (target->position() - base);
    }
}

void BonePose::UpdateRotation(HumanoidControl* humanoid, Side side) {
    if (!humanoid || !RecordableId(boneRef, side)) return;
    TargetedBone* bone = Lookup(humanoid, boneRef, side);
    engine::Transform* target = TargetOf(bone);
    if (!target) return;
    setRotation = true;
    bool hasReference = HasReferenceId(referenceBoneRef, side);
    engine::Transform* refTarget = hasReference ? TargetOf(Lookup(humanoid, referenceBoneRef, side)) : nullptr;
    engine::Quaternion r = refTarget ? refTarget->rotation() : RootRotation(humanoid);
    rotation = engine::Quaternion::Inverse(r) * target->rotation();
    if (side == Side::Right && hasReference) rotation = engine::Quaternion::Inverse(rotation);
}

// Clears the stored turn and offset and puts the target back on its parent's origin; the set flags
// and the scale keep their values.
void BonePose::Reset(HumanoidControl* humanoid) {
    rotation = engine::Quaternion::identity;
    translation = engine::Vector3::zero;
    if (!humanoid) return;
    if (engine::Transform* target = TargetOf(humanoid->GetBone(boneRef.boneId())))
        target->SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
}

void BonePose::SetReferenceRoot() { referenceBoneRef.SetBoneId(Bone::None); }

void BonePose::SetReference(Bone referenceBoneId) { referenceBoneRef.SetBoneId(referenceBoneId); }

// Makes the bone's parent the reference, so the pose follows the limb it hangs on. A bone not
// found or without a parent falls through to the root; an id past the bone range changes nothing.
void BonePose::SetReferenceLocal(HumanoidControl* humanoid, Side side) {
    if (!humanoid) return;
    if (side == Side::AnySide) {
        if (static_cast<int>(boneRef.boneId()) >= static_cast<int>(Bone::Count)) return;
        TargetedBone* bone = humanoid->GetBone(boneRef.boneId());
        if (bone && bone->parent) {
            referenceBoneRef.type = BoneType::AllBones;
            referenceBoneRef.SetBoneId(bone->parent->boneId);
            return;
        }
    } else {
        if (static_cast<int>(boneRef.sideBoneId()) >= static_cast<int>(SideBone::Count)) return;
        TargetedBone* bone = humanoid->GetBone(side, boneRef.sideBoneId());
        if (bone && bone->parent) {
            referenceBoneRef.type = BoneType::SideBones;
            referenceBoneRef.SetSideBoneId(BoneReference::HumanoidSideBone(bone->parent->boneId));
            return;
        }
    }
    SetReferenceRoot();
}

// ---- BlendshapePose ----

void BlendshapePose::ShowPose(HumanoidControl*, float mixValue) {
    engine::SkinnedMeshRenderer* r = renderer.get();
    // A value of 0 writes nothing, so a weight set earlier stays on the renderer.
    if (!r || value == 0.0f) return;
    const auto& mesh = r->sharedMesh();
    // The index is checked against the mesh now on the renderer, which may have fewer shapes.
    // mixValue is not clamped here: value 0.8 with mixValue 0.5 gives a weight of 40.
    if (!mesh || blendshapeId < 0 || blendshapeId >= mesh->blendShapeCount()) return;
    // The platform's weights run 0 to 100.
    r->SetBlendShapeWeight(blendshapeId, value * mixValue * 100.0f);
}

// ---- Pose ----

void Pose::Show(HumanoidControl* humanoid, float value) {
    ShowBlendshapes(humanoid, value);
    ShowBones(humanoid, value);
}

void Pose::Show(HumanoidControl* humanoid, Side showSide, float value) {
    ShowBlendshapes(humanoid, value);
    ShowBones(humanoid, showSide, value);
}

void Pose::ShowAdditive(HumanoidControl* humanoid, Side showSide, float value) {
    ShowBonesAdditive(humanoid, showSide, value);
}

void Pose::ShowBones(HumanoidControl* humanoid, float value) {
    for (auto& b : bonePoses)
        if (b) b->ShowPose(humanoid, value);
}

void Pose::ShowBones(HumanoidControl* humanoid, Side showSide, float value) {
    for (auto& b : bonePoses)
        if (b) b->ShowPose(humanoid, showSide, value);
}

void Pose::ShowBonesAdditive(HumanoidControl* humanoid, Side showSide, float value) {
    for (auto& b : bonePoses)
        if (b) b->ShowPoseAdditive(humanoid, showSide, value);
}

void Pose::ShowBlendshapes(HumanoidControl* humanoid, float value) {
    for (auto& b : blendshapePoses)
        if (b) b->ShowPose(humanoid, value);
}

float Pose::GetScore(HumanoidControl* humanoid, Side side) {
    if (bonePoses.empty()) return 0.0f;
    float sum = 0.0f;
    for (auto& b : bonePoses)
        if (b) sum += b->GetScore(humanoid, side);
    // Null entries and entries without a rotation still count in the divisor: one exact match and
    // one entry with only a translation give 0.5.
    return sum / static_cast<float>(bonePoses.size());
}

BonePose* Pose::GetBone(Bone boneId) {
    for (auto& b : bonePoses)
        if (b && b->boneRef.boneId() == boneId) return b.get();
    return nullptr;
}

BonePose* Pose::GetSideBone(SideBone sideBoneId) {
    for (auto& b : bonePoses)
        if (b && b->boneRef.sideBoneId() == sideBoneId) return b.get();
    return nullptr;
}

// Adds without looking for an existing entry, which CheckBone does. A bone that has a side form is
// stored with no side, so one entry serves both sides, mirrored for the right.
BonePose* Pose::AddBone(Bone boneId, bool) {
    auto b = std::make_unique<BonePose>();
    SideBone sideBone = BoneReference::HumanoidSideBone(boneId);
    if (sideBone != SideBone::None) {
        b->boneRef.type = BoneType::SideBones;
        b->boneRef.side = Side::AnySide;
        b->boneRef.SetSideBoneId(sideBone);
    } else {
        b->boneRef.type = BoneType::AllBones;
        b->boneRef.SetBoneId(boneId);
    }
    bonePoses.push_back(std::move(b));
    // The list owns the entry; the pointer survives later additions, because only the unique_ptr
    // moves, but not the entry's removal by Cleanup.
    return bonePoses.back().get();
}

BonePose* Pose::CheckBone(Bone boneId, bool useSideBones) {
    BonePose* b = useSideBones ? GetSideBone(BoneReference::HumanoidSideBone(boneId)) : GetBone(boneId);
    return b ? b : AddBone(boneId, false);
}

BlendshapePose* Pose::GetBlendshape(engine::SkinnedMeshRenderer* renderer, int blendshapeId) {
    for (auto& b : blendshapePoses)
        if (b && b->renderer.get() == renderer && b->blendshapeId == blendshapeId) return b.get();
    return nullptr;
}

BlendshapePose* Pose::AddBlendshape(engine::SkinnedMeshRenderer* renderer, int blendshapeId) {
    auto b = std::make_unique<BlendshapePose>();
    b->renderer = renderer;
    b->blendshapeId = blendshapeId;
    blendshapePoses.push_back(std::move(b));
    return blendshapePoses.back().get();
}

BlendshapePose* Pose::CheckBlendshape(engine::SkinnedMeshRenderer* renderer, int blendshapeId) {
    BlendshapePose* b = GetBlendshape(renderer, blendshapeId);
    return b ? b : AddBlendshape(renderer, blendshapeId);
}

void Pose::Cleanup() {
    // An entry with no flag set would show nothing, so it is dropped; pointers to it handed out
    // earlier are invalid from here on.
    std::erase_if(bonePoses, [](const auto& b) { return !b || !(b->setTranslation || b->setRotation || b->setScale); });
    std::erase_if(blendshapePoses, [](const auto& b) { return !b || b->value == 0.0f; });
}

void Pose::UpdatePose(HumanoidControl* humanoid) {
    for (Bone id : {Bone::Hips, Bone::Head, Bone::LeftHand, Bone::RightHand, Bone::LeftFoot, Bone::RightFoot})
        UpdatePose(humanoid, id);
    Cleanup();
}

void Pose::UpdatePose(HumanoidControl* humanoid, Bone boneId) {
    // A recorded hand or foot keeps its side, so it is found again by its
    // bone id and records its own target.
    BonePose* b = GetBone(boneId);
    if (!b) {
        b = AddBone(boneId, false);
        Side side = Side::AnySide;
        // Fills in side, which AddBone had left open. With a side of its own the entry is no
        // longer mirrored when shown on the right.
        SideBone sideBone = BoneReference::HumanoidSideBone(boneId, side);
        if (sideBone != SideBone::None) {
            b->boneRef.side = side;
            b->boneRef.SetSideBoneId(sideBone);
        }
    }
    // AnySide makes both calls look up the full bone id, here the very hand or foot that was asked
    // for.
    b->UpdateTranslation(humanoid, Side::AnySide);
    b->UpdateRotation(humanoid, Side::AnySide);
}

} // namespace Kardel::Humanoid
