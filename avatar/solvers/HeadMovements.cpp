/*
 * Poses the neck and head bones from the head target. Update picks one of two orders by
 * primaryTarget: led by the hips, the neck is turned, then placed, then the head is set on it;
 * otherwise the head is placed first and the neck is fitted under it. The steps hand their results
 * on through the bone transforms themselves, so swapping them would make a step read a stale pose.
 * The Calculate functions at the end work on their arguments alone.
 */
#include "avatar/solvers/HeadMovements.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "avatar/tracking_data/EngineAngles.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;

namespace {
// A bone without a transform counts as missing. b.bone itself is dereferenced, so it must be set.
bool HasBone(const HumanoidTarget::TargetedBone& b) { return static_cast<bool>(b.bone->transform); }
bool Animated(HeadTarget* t) { return t->humanoid->targetsRig && t->humanoid->targetsRig->hasController(); }
} // namespace

void HeadMovements::Start(HumanoidControl*, HumanoidTarget* target) {
    headTarget = dynamic_cast<HeadTarget*>(target);
    if (!headTarget) return;
    // Neck before head: turning the neck carries the head along and would spoil a head rotation
    // set earlier.
    for (HumanoidTarget::TargetedBone* b : {static_cast<HumanoidTarget::TargetedBone*>(&headTarget->neck),
                                            static_cast<HumanoidTarget::TargetedBone*>(&headTarget->head)})
        if (engine::Transform* bt = b->target->transform.get(); bt && HasBone(*b)) b->SetBoneRotation(bt->rotation());
}

void HeadMovements::Update(HeadTarget* t) {
    if (!t || !t->humanoid || !HasBone(t->head) || !t->humanoid->calculateBodyPose) return;
    if (t->humanoid->primaryTarget == HumanoidControl::PrimaryTarget::Hips) {
        UpdateNeckRotation(t);
        UpdateNeckPositionFromHips(t);
        UpdateHeadPositionFromNeck(t);
    } else {
        UpdateHead(t);
        UpdateNeck(t);
    }
}

Quaternion HeadMovements::NeckRotation(HeadTarget* t) {
    // Equal confidence falls through to the blend, as does a neck target without a transform.
    if (t->neck.target->confidence.rotation > t->head.target->confidence.rotation)
        if (engine::Transform* neckTarget = t->neck.target->transform.get()) return neckTarget->rotation();
    Quaternion head = t->head.bone->targetRotation();
    HipsTarget* hips = t->humanoid->hipsTarget.get();
    // Without a hips bone the body is taken to face as the head does.
    Quaternion body = hips && HasBone(hips->hips)
                          ? hips->hips.bone->targetRotation() * Quaternion::Inverse(hips->hips.bone->baseRotation)
                          : head;
    // With the head yawed 60 degrees over a body at 0, the blend is 42. The neck's base rotation
    // goes on last, in place of the hips' one taken out of body.
    return Quaternion::Slerp(head, body, 0.3f) * t->neck.bone->baseRotation;
}

void HeadMovements::UpdateHead(HeadTarget* t) {
    engine::Transform* target = t->head.target->transform.get();
    if (!target) return;
    t->head.SetBoneRotation(target->rotation());
    // An animated rig without a tracked head position gets the rotation alone; the head bone is
    // not moved to the target.
    if (Animated(t) && !(t->head.target->confidence.position > 0.0f)) return;
    t->head.SetBonePosition(target->position());
}

// Runs after UpdateHead, because the neck is hung from the head bone's current position: a head at
// height 1.7 over an upright neck of length 0.1 puts the neck at 1.6.
void HeadMovements::UpdateNeck(HeadTarget* t) {
    if (!HasBone(t->neck)) return;
    engine::Transform* headBone = t->head.bone->transform.get();
    Vector3 p = headBone->position();
    Quaternion r = headBone->rotation();
    Quaternion n = NeckRotation(t);
    t->neck.SetBoneRotation(n);
    if (!Animated(t) || t->head.target->confidence.position > 0.0f)
        t->neck.SetBonePosition(p - (n * Vector3::up) * t->neck.bone->length);
    // Moving the neck dragged the head with it, so the pose saved above is put back.
    headBone->SetPositionAndRotation(p, r);
}

// Restores the head's rotation but not its position, which UpdateHeadPositionFromNeck sets later.
void HeadMovements::UpdateNeckRotation(HeadTarget* t) {
    if (!HasBone(t->neck)) return;
    engine::Transform* headBone = t->head.bone->transform.get();
    Quaternion r = headBone->rotation();
    t->neck.SetBoneRotation(NeckRotation(t));
    headBone->SetRotation(r);
}

void HeadMovements::UpdateNeckPositionFromHips(HeadTarget* t) {
    HipsTarget* hips = t->humanoid->hipsTarget.get();
    if (!hips || !HasBone(t->neck)) return;
    // The chest carries the neck if it has a bone, else the spine; with neither, the neck keeps
    // its position.
    HumanoidTarget::TargetedBone* below = HasBone(hips->chest)
                                              ? static_cast<HumanoidTarget::TargetedBone*>(&hips->chest)
                                          : HasBone(hips->spine) ? &hips->spine
                                                                 : nullptr;
    if (!below) return;
    t->neck.SetBonePosition(below->bone->transform->position() +
                            (below->bone->targetRotation() * Vector3::up) * below->bone->length);
}

void HeadMovements::UpdateHeadPositionFromNeck(HeadTarget* t) {
    engine::Transform* target = t->head.target->transform.get();
    if (!target) return;
    t->head.SetBoneRotation(target->rotation());
    // Without a neck bone the head keeps its place.
    if (!HasBone(t->neck)) return;
    // Reads the neck position set by the step before. The offset follows the head target's up
    // axis.
    t->head.SetBonePosition(t->neck.bone->transform->position() +
                            (target->rotation() * Vector3::up) * t->neck.bone->length);
}

// Works in the hips' frame, so turning hips and head together turns the result with them.
Quaternion HeadMovements::CalculateNeckRotation(const Quaternion& hipRotation, const Quaternion& headRotation) {
    Vector3 e = (Quaternion::Inverse(hipRotation) * headRotation).eulerAngles();
    return hipRotation * Quaternion::Euler(e.x, Tracking::EngineAngles::Normalize(0.6f * e.y), e.z);
}

// eye2neck is given in the eyes' own frame, so it is rotated before it is added.
Vector3 HeadMovements::CalculateNeckPositionFromEyes(const Vector3& eyePosition, const Quaternion& eyeRotation,
                                                     const Vector3& eye2neck) {
    return eyePosition + eyeRotation * eye2neck;
}

Vector3 HeadMovements::CalculateNeckPositionFromHead(const Vector3& headPosition, const Quaternion& headRotation,
                                                     float neckBoneLength) {
    return headPosition - (headRotation * Vector3::up) * neckBoneLength;
}

} // namespace Kardel::Humanoid
