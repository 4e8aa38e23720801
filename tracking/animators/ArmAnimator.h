#pragma once
// Puts a hand that no device tracks beside the body (the idle pose) or, with
// armSwing, swings it with the opposite foot. Writes at confidence 0.2; a
// device hand updating later in the frame writes over it.
#include "avatar/neighbours/Sensor.h"

namespace Kardel::Humanoid {

class ArmAnimator : public ArmSensor {
public:
    engine::Quaternion handBaseRotation;
    bool armSwing = false;
    engine::Vector3 foot2hand;

    // Always Tracking; setting it changes nothing.
    Tracker::Status status() const override { return Tracker::Status::Tracking; }
    void SetStatus(Tracker::Status) override {}
    bool GetArmSwing() const override { return armSwing; }
    void SetArmSwing(bool on) override { armSwing = on; }
    void Start(HumanoidControl* humanoid, engine::Transform* targetTransform) override;
    void Update() override;

    // Hanging from the shoulders at arm length less 5 cm, just outside the hips.
    engine::Vector3 IdleHandPosition(const engine::Quaternion& rotation) const;

private:
    void IdlePose();
    void ArmSwing();
};

} // namespace Kardel::Humanoid
