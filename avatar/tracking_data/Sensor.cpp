#include "avatar/tracking_data/Sensor.h"

#include <cmath>

namespace Kardel::Humanoid::Tracking {

void Sensor::UpdateSensor() {
    sensorRotation_ = device->ToWorldOrientation(localSensorRotation_);
    sensorPosition_ = device->ToWorldPosition(localSensorPosition_);
}

Rotation Sensor::CalculateBoneRotation(const Vector& bonePosition, const Vector& parentBonePosition,
                                       const Vector& upDirection) {
    Vector direction = bonePosition - parentBonePosition;
    if (!(Vector::Magnitude(direction) > 0.0f)) return Rotation::identity;
    return Rotation::LookRotation(direction, upDirection);
}

void ArmSensor::UpdateHand() {
    hand.rotation = sensorRotation_ * sensor2TargetRotation_;
    hand.confidence.rotation = rotationConfidence_;
    hand.position = sensorPosition_ + hand.rotation * sensor2TargetPosition_;
    hand.confidence.position = positionConfidence_;
}

Rotation ArmSensor::CalculateArmOrientation(const Vector& joint1Position, const Vector& joint1Up,
                                            const Vector& joint2Position, bool isLeft) {
    return Rotation::LookRotation(joint2Position - joint1Position, joint1Up) *
           Rotation::AngleAxis(isLeft ? 90.0f : -90.0f, Vector::up);
}

Rotation ArmSensor::CalculateUpperArmOrientation(const Vector& upperArmPosition, float upperArmLength,
                                                 const Vector& forearmUp, float forearmLength,
                                                 const Vector& handPosition, bool isLeft) {
    Rotation r = Rotation::LookRotation(handPosition - upperArmPosition, forearmUp);
    float d = Vector::Distance(upperArmPosition, handPosition);
    float a = std::acos((upperArmLength * upperArmLength + d * d - forearmLength * forearmLength) /
                        (2 * d * upperArmLength)) *
              Rad2Deg;
    if (std::isnan(a)) a = 10.0f; // the hand out of reach
    return Rotation::AngleAxis(isLeft ? -a : a, r * Vector::up) * r *
           Rotation::AngleAxis(isLeft ? 90.0f : -90.0f, Vector::up);
}

Rotation LegSensor::CalculateLegOrientation(const Vector& joint1Position, const Vector& joint2Position,
                                            const Rotation& hipsRotation) {
    Vector back = hipsRotation * Vector(0, 0, -1);
    Vector direction = Rotation::AngleAxis(180, Vector::up) * (joint2Position - joint1Position);
    return Rotation::LookRotation(direction, back) * Rotation::AngleAxis(270, Vector::right);
}

} // namespace Kardel::Humanoid::Tracking
