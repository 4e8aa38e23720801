#pragma once
#include <array>

// The finger solver: each phalanx bone takes its target's local rotation,
// chained onto the solved hand bone (not onto the hand target); then the
// curls and swings are measured back from the targets.
#include "avatar/targets/FingersTarget.h"

namespace Kardel::Humanoid {

class FingerMovements {
public:
    static void Update(HandTarget* handTarget);
    // With the hand bone (world rotation = handRotation × handToBone), a
    // phalanx whose parent is the bone turned before it is turned locally.
    static void UpdateFinger(const engine::Quaternion& handRotation, FingersTarget::TargetedFinger& finger,
                             const engine::Transform* hand = nullptr,
                             const engine::Quaternion& handToBone = engine::Quaternion::identity);
    // parent × the phalanx target's local rotation; identity without a target.
    static engine::Quaternion CalculatePhalanxRotation(FingersTarget::TargetedPhalanges& phalanx,
                                                       const engine::Quaternion& parentRotation);

private:
    // A phalanx's transforms, looked up before any is turned.
    struct Phalanx {
        engine::Transform* target = nullptr;
        engine::Transform* bone = nullptr;
        engine::Quaternion toBone;
    };
    using FingerPhalanges = std::array<Phalanx, 3>;
    static FingerPhalanges Gather(FingersTarget::TargetedFinger& finger);
    static void Turn(const engine::Quaternion& handRotation, const FingerPhalanges& phalanges,
                     const engine::Transform* hand, const engine::Quaternion& handToBone);
};

} // namespace Kardel::Humanoid
