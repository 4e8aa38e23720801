#pragma once
// Carries a still-trusted neck on with the velocity measured on the neck
// bone, lowering the neck's confidences by the time it extrapolates.
#include "avatar/neighbours/Sensor.h"

namespace Kardel::Humanoid {

class HeadPredictor : public HeadSensor {
public:
    engine::Vector3 positionalVelocity;
    engine::Quaternion rotationalVelocity;
    // All zero until the first measurement.
    engine::Quaternion lastOrientation;
    float velocityChange = 0.0f;
    engine::Vector3 lastPosition;
    float positionalVelocityChange = 0.0f;

    void Start(HumanoidControl* humanoid, engine::Transform* targetTransform) override;
    // Runs whether or not the sensor or the animators are enabled.
    void Update() override;

private:
    void CalculatePositionalVelocity(float dt);
    void CalculateRotationalVelocity(float dt);
};

} // namespace Kardel::Humanoid
