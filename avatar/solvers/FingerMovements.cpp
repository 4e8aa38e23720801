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
    engine::Quaternion r1 = CalculatePhalanxRotation(f.proximal, handRotation);
    f.proximal.SetBoneRotation(r1);
    engine::Quaternion r2 = CalculatePhalanxRotation(f.intermediate, r1);
    f.intermediate.SetBoneRotation(r2);
    engine::Quaternion r3 = CalculatePhalanxRotation(f.distal, r2);
    f.distal.SetBoneRotation(r3);
}

engine::Quaternion FingerMovements::CalculatePhalanxRotation(FingersTarget::TargetedPhalanges& p,
                                                             const engine::Quaternion& parent) {
    engine::Transform* t = p.target->transform.get();
    return t ? parent * t->localRotation() : engine::Quaternion::identity;
}

} // namespace Kardel::Humanoid
