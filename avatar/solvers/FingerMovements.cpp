#include "avatar/solvers/FingerMovements.h"

#include <cmath>
#include <tuple>

#include "avatar/targets/HandTarget.h"

namespace Kardel::Humanoid {

namespace {

bool IsUnit(const engine::Quaternion& q) { return std::fabs(engine::Quaternion::Dot(q, q) - 1.0f) < 1e-3f; }

} // namespace

void FingerMovements::Update(HandTarget* h) {
    engine::Transform* hand = h ? h->hand.bone->transform.get() : nullptr;
    if (!hand) return;
    // Every phalanx's transforms first: each is a chain of dependent loads,
    // and looked up together they wait on memory together, not one by one.
    std::array<FingerPhalanges, std::tuple_size_v<decltype(h->fingers.allFingers)>> fingers;
    for (size_t i = 0; i < fingers.size(); ++i) fingers[i] = Gather(*h->fingers.allFingers[i]);
    const engine::Quaternion handToTarget = h->hand.bone->toTargetRotation;
    engine::Quaternion handRotation = hand->rotation() * handToTarget;
    // Unmeasured (all zero), the hand's offset gives no frame to chain from.
    const engine::Transform* chainFrom = IsUnit(handToTarget) ? hand : nullptr;
    const engine::Quaternion handToBone = engine::Quaternion::Inverse(handToTarget);
    for (const FingerPhalanges& f : fingers) Turn(handRotation, f, chainFrom, handToBone);
    h->fingers.DetermineFingerCurl();
}

void FingerMovements::UpdateFinger(const engine::Quaternion& handRotation, FingersTarget::TargetedFinger& f,
                                   const engine::Transform* hand, const engine::Quaternion& handToBone) {
    Turn(handRotation, Gather(f), hand, handToBone);
}

FingerMovements::FingerPhalanges FingerMovements::Gather(FingersTarget::TargetedFinger& f) {
    FingerPhalanges out;
    FingersTarget::TargetedPhalanges* phalanges[] = {&f.proximal, &f.intermediate, &f.distal};
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].target = phalanges[i]->target->transform.get();
        out[i].bone = phalanges[i]->bone->transform.get();
        out[i].toBone = phalanges[i]->target->toBoneRotation;
    }
    return out;
}

void FingerMovements::Turn(const engine::Quaternion& handRotation, const FingerPhalanges& phalanges,
                           const engine::Transform* hand, const engine::Quaternion& handToBone) {
    engine::Quaternion r = handRotation;
    // The bone just turned and the rotation it was given as (world = r × that):
    // a child of it is turned locally, inverse(that) × target × toBone, which
    // is its world rotation less the parent's without reading the parent's
    // world pose back (and is the same every frame the targets hold still).
    const engine::Transform* previous = hand;
    engine::Quaternion previousToBone = handToBone;
    for (const Phalanx& p : phalanges) {
        engine::Transform* target = p.target;
        r = target ? r * target->localRotation() : engine::Quaternion::identity;
        engine::Transform* bone = p.bone;
        if (!bone) {
            previous = nullptr;
            continue;
        }
        if (target && previous && bone->parent() == previous && IsUnit(r))
            bone->SetLocalRotation(engine::Quaternion::Inverse(previousToBone) * target->localRotation() * p.toBone);
        else
            bone->SetRotation(r * p.toBone);
        previous = bone;
        previousToBone = p.toBone;
    }
}

engine::Quaternion FingerMovements::CalculatePhalanxRotation(FingersTarget::TargetedPhalanges& p,
                                                             const engine::Quaternion& parent) {
    engine::Transform* t = p.target->transform.get();
    return t ? parent * t->localRotation() : engine::Quaternion::identity;
}

} // namespace Kardel::Humanoid
