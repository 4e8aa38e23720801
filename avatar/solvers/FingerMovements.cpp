#include "avatar/solvers/FingerMovements.h"

#include <cmath>
#include <tuple>

#include "avatar/targets/HandTarget.h"

namespace Kardel::Humanoid {

namespace {

bool IsUnit(const engine::Quaternion& q) { return std::fabs(engine::Quaternion::Dot(q, q) - 1.0f) < 1e-3f; }

} // namespace

void FingerMovements::Update(HandTarget* h) {
    if (!h) return;
    Slots& slots = h->fingerSlots;
    engine::TransformStore& store = engine::TransformStore::Instance();
    if (!slots.known || slots.layout != store.layoutSerial()) {
        engine::Transform* bone = h->hand.bone->transform.get();
        slots.hand = bone ? bone->slot() : -1;
        for (size_t i = 0; i < slots.fingers.size(); ++i) slots.fingers[i] = Gather(*h->fingers.allFingers[i]);
        slots.layout = store.layoutSerial();
        slots.known = true;
    }
    if (slots.hand < 0) return;
    const engine::Quaternion handToTarget = h->hand.bone->toTargetRotation;
    store.Recompute(slots.hand);
    const engine::Quaternion handRotation = store.worldRotation(slots.hand) * handToTarget;
    // Unmeasured (all zero), the hand's offset gives no frame to chain from.
    const int chainFrom = IsUnit(handToTarget) ? slots.hand : -1;
    const engine::Quaternion handToBone = engine::Quaternion::Inverse(handToTarget);
    const engine::Quaternion fromHand = engine::Quaternion::Inverse(handToBone);
    for (size_t i = 0; i < slots.fingers.size(); ++i) Turn(handRotation, slots.fingers[i], chainFrom, fromHand);
    // Then curls and swings are measured back from the same slots, as
    // DetermineFingerCurl does through the links.
    for (size_t i = 0; i < slots.fingers.size(); ++i) {
        const auto& p = slots.fingers[i].phalanges;
        h->fingers.allFingers[i]->MeasureAt(h->isLeft, p[0].target, p[1].target, p[0].bone >= 0 && p[1].bone >= 0);
    }
}

void FingerMovements::UpdateFinger(const engine::Quaternion& handRotation, FingersTarget::TargetedFinger& f,
                                   const engine::Transform* hand, const engine::Quaternion& handToBone) {
    Turn(handRotation, Gather(f), hand ? hand->slot() : -1, engine::Quaternion::Inverse(handToBone));
}

FingerMovements::Finger FingerMovements::Gather(FingersTarget::TargetedFinger& f) {
    Finger out;
    FingersTarget::TargetedPhalanges* phalanges[] = {&f.proximal, &f.intermediate, &f.distal};
    for (size_t i = 0; i < out.phalanges.size(); ++i) {
        engine::Transform* target = phalanges[i]->target->transform.get();
        engine::Transform* bone = phalanges[i]->bone->transform.get();
        out.phalanges[i].target = target ? target->slot() : -1;
        out.phalanges[i].bone = bone ? bone->slot() : -1;
        out.toBone[i] = phalanges[i]->target->toBoneRotation;
        if (i < out.fromBone.size()) out.fromBone[i] = engine::Quaternion::Inverse(out.toBone[i]);
    }
    return out;
}

void FingerMovements::Turn(const engine::Quaternion& handRotation, const Finger& finger, int hand,
                           const engine::Quaternion& fromHand) {
    engine::TransformStore& store = engine::TransformStore::Instance();
    engine::Quaternion r = handRotation;
    // The bone just turned and the rotation it was given as (world = r × that):
    // a child of it is turned locally, inverse(that) × target × toBone, which
    // is its world rotation less the parent's without reading the parent's
    // world pose back (and is the same every frame the targets hold still).
    int previous = hand;
    const engine::Quaternion* fromPrevious = &fromHand;
    for (size_t i = 0; i < finger.phalanges.size(); ++i) {
        const Phalanx& p = finger.phalanges[i];
        const bool target = p.target >= 0;
        r = target ? r * store.localRotation(p.target) : engine::Quaternion::identity;
        if (p.bone < 0) {
            previous = -1;
            continue;
        }
        if (target && previous >= 0 && store.parent(p.bone) == previous && IsUnit(r))
            store.SetLocalRotation(p.bone, *fromPrevious * store.localRotation(p.target) * finger.toBone[i]);
        else
            store.SetRotation(p.bone, r * finger.toBone[i]);
        previous = p.bone;
        if (i < finger.fromBone.size()) fromPrevious = &finger.fromBone[i];
    }
}

engine::Quaternion FingerMovements::CalculatePhalanxRotation(FingersTarget::TargetedPhalanges& p,
                                                             const engine::Quaternion& parent) {
    engine::Transform* t = p.target->transform.get();
    return t ? parent * t->localRotation() : engine::Quaternion::identity;
}

} // namespace Kardel::Humanoid
