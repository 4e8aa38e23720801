#include "tracking/xr/EngineVRHand.h"

#include "avatar/targets/HandTarget.h"
#include "tracking/oculus/OculusHand.h"

namespace Kardel::Humanoid {

void EngineVRHand::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    ArmController::Start(h, targetTransform);
    HandTarget* hand = handTarget();
    bool left = hand ? hand->isLeft : true;
    sensor2TargetRotation =
        left ? engine::Quaternion::Euler(-90.0f, 90.0f, 0.0f) : engine::Quaternion::Euler(90.0f, -90.0f, 0.0f);
    sensor2TargetPosition = engine::Vector3::zero;
}

engine::Vector3 EngineVRHand::CalculateHandPosition(HandTarget* hand, const engine::Vector3& sensor2TargetPosition) {
    if (!OculusHand::PlaceHandByArmModel(hand)) return engine::Vector3::zero;
    return hand->hand.target->transform->TransformPoint(-sensor2TargetPosition);
}

} // namespace Kardel::Humanoid
