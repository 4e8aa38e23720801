/*
 * Gives the left and right hands opposite fixed turns once the base has started; without a hand
 * target the left one applies.
 */
#include "tracking/xr/EngineVRHand.h"

#include "avatar/targets/HandTarget.h"

namespace Kardel::Humanoid {

void EngineVRHand::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    ArmController::Start(h, targetTransform);
    HandTarget* hand = handTarget();
    bool left = hand ? hand->isLeft : true;
    sensor2TargetRotation =
        left ? engine::Quaternion::Euler(-90.0f, 90.0f, 0.0f) : engine::Quaternion::Euler(90.0f, -90.0f, 0.0f);
    sensor2TargetPosition = engine::Vector3::zero;
}

} // namespace Kardel::Humanoid
