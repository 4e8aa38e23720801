#include "avatar/solvers/FingerMovements.h"

#include "avatar/targets/HandTarget.h"

namespace Kardel::Humanoid {

void FingerMovements::Update(HandTarget* h) {
    if (!h || !h->hand.bone->transform) return;
    engine::Quaternion handRotation = h->hand.bone->targetRotation();
    for (FingersTarget::TargetedFinger* f : h->fingers.allFingers) UpdateFinger(handRotation, *f);
    h->fingers.DetermineFingerCurl();
}

void FingerMovements::UpdateFinger(const engine::Quaternion& handRotation, FingersTarget::TargetedFinger& f) {
    engine::Quaternion r = handRotation;
    for (FingersTarget::TargetedPhalanges* p : {&f.proximal, &f.intermediate, &f.distal}) {
        r = CalculatePhalanxRotation(*p, r);
        // Each handle read once; the bone is turned through the transform it gave.
        if (engine::Transform* bone = p->bone->transform.get()) bone->SetRotation(r * p->target->toBoneRotation);
    }
}

engine::Quaternion FingerMovements::CalculatePhalanxRotation(FingersTarget::TargetedPhalanges& p,
                                                             const engine::Quaternion& parent) {
    engine::Transform* t = p.target->transform.get();
    return t ? parent * t->localRotation() : engine::Quaternion::identity;
}

} // namespace Kardel::Humanoid
