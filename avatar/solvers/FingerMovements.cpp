#include "avatar/solvers/FingerMovements.h"

#include <cmath>

#include "avatar/targets/HandTarget.h"

namespace Kardel::Humanoid {

namespace {

bool IsUnit(const engine::Quaternion& q) { return std::fabs(engine::Quaternion::Dot(q, q) - 1.0f) < 1e-3f; }

} // namespace

void FingerMovements::Update(HandTarget* h) {
    engine::Transform* hand = h ? h->hand.bone->transform.get() : nullptr;
    if (!hand) return;
    const engine::Quaternion handToTarget = h->hand.bone->toTargetRotation;
    engine::Quaternion handRotation = hand->rotation() * handToTarget;
    // Unmeasured (all zero), the hand's offset gives no frame to chain from.
    const engine::Transform* chainFrom = IsUnit(handToTarget) ? hand : nullptr;
    for (FingersTarget::TargetedFinger* f : h->fingers.allFingers)
        UpdateFinger(handRotation, *f, chainFrom, engine::Quaternion::Inverse(handToTarget));
    h->fingers.DetermineFingerCurl();
}

void FingerMovements::UpdateFinger(const engine::Quaternion& handRotation, FingersTarget::TargetedFinger& f,
                                   const engine::Transform* hand, const engine::Quaternion& handToBone) {
    engine::Quaternion r = handRotation;
    // The bone just turned and the rotation it was given as (world = r × that):
    // a child of it is turned locally, inverse(that) × target × toBone, which
    // is its world rotation less the parent's without reading the parent's
    // world pose back (and is the same every frame the targets hold still).
    const engine::Transform* previous = hand;
    engine::Quaternion previousToBone = handToBone;
    for (FingersTarget::TargetedPhalanges* p : {&f.proximal, &f.intermediate, &f.distal}) {
        engine::Transform* target = p->target->transform.get();
        r = target ? r * target->localRotation() : engine::Quaternion::identity;
        engine::Transform* bone = p->bone->transform.get();
        if (!bone) {
            previous = nullptr;
            continue;
        }
        const engine::Quaternion toBone = p->target->toBoneRotation;
        if (target && previous && bone->parent() == previous && IsUnit(r))
            bone->SetLocalRotation(engine::Quaternion::Inverse(previousToBone) * target->localRotation() * toBone);
        else
            bone->SetRotation(r * toBone);
        previous = bone;
        previousToBone = toBone;
    }
}

engine::Quaternion FingerMovements::CalculatePhalanxRotation(FingersTarget::TargetedPhalanges& p,
                                                             const engine::Quaternion& parent) {
    engine::Transform* t = p.target->transform.get();
    return t ? parent * t->localRotation() : engine::Quaternion::identity;
}

} // namespace Kardel::Humanoid
