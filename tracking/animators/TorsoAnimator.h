#pragma once
// Hangs the hips target below the neck at torso length, bent forward when
// the hips sit lower than the legs are long, and turns it to where the head
// (or both well-tracked hands) face. Writes at confidence 0.2.
#include "avatar/neighbours/Sensor.h"

namespace Kardel::Humanoid {

class TorsoAnimator : public TorsoSensor {
public:
    // 0 (unset) behaves as HeadAndHandRotation.
    enum class BodyRotation { HeadRotation = 1, HeadAndHandRotation = 2, NoRotation = 3 };

    BodyRotation bodyRotation = static_cast<BodyRotation>(0);
    float torsoLength = 0.0f;
    engine::Quaternion neckRotation;
    engine::Vector3 neckPosition;
    engine::Quaternion leftHandRotation;
    engine::Vector3 leftHandPosition;
    engine::Quaternion rightHandRotation;
    engine::Vector3 rightHandPosition;
    engine::Quaternion leftFootRotation;
    engine::Vector3 leftFootPosition; // local
    engine::Quaternion rightFootRotation;
    engine::Vector3 rightFootPosition; // local

    void Start(HumanoidControl* humanoid, engine::Transform* targetTransform) override;
    void Update() override;

    // Forward along the head's heading, up along the avatar's up.
    static engine::Quaternion HeadFacing(HumanoidControl* humanoid);

private:
    void StoreTargets();
    void RestoreTargets();
    void PlaceHips();
    void TurnHips();
};

} // namespace Kardel::Humanoid
