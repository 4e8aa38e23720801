#pragma once
// The hand target's engine-XR sensor. The engine-XR layer does not track the
// avatar's hands: this sensor only binds controller 0 and sets the fixed
// turn from an XR hand node's axes to the hand target's.
#include "avatar/neighbours/Sensor.h"

namespace Kardel::Humanoid {

class EngineVRHand : public ArmController {
public:
    void Update() override {}
    using ArmController::Start;
    void Start(HumanoidControl* humanoid, engine::Transform* targetTransform) override;
};

} // namespace Kardel::Humanoid
