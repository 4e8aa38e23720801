#pragma once
// The finger solver: each phalanx bone takes its target's local rotation,
// chained onto the solved hand bone (not onto the hand target); then the
// curls and swings are measured back from the targets.
#include "avatar/targets/FingersTarget.h"

namespace Kardel::Humanoid {

class FingerMovements {
public:
    static void Update(HandTarget* handTarget);
    static void UpdateFinger(const engine::Quaternion& handRotation, FingersTarget::TargetedFinger& finger);
    // parent × the phalanx target's local rotation; identity without a target.
    static engine::Quaternion CalculatePhalanxRotation(FingersTarget::TargetedPhalanges& phalanx,
                                                       const engine::Quaternion& parentRotation);
};

} // namespace Kardel::Humanoid
