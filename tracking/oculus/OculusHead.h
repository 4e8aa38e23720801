#pragma once
// The head target's headset sensor: copies the headset component's pose into
// the head target with its confidences, derives the neck from it, and has
// the avatar calibrate the first time the headset tracks.
#include "avatar/neighbours/Sensor.h"

namespace Kardel::Tracking {
class OculusHmd;
}

namespace Kardel::Humanoid {

class OculusHead : public HeadSensor {
public:
    static constexpr const char* resourceName = "Oculus HMD";

    engine::Ref<Kardel::Tracking::OculusHmd> oculusHmd;
    bool overrideOptitrackPosition = true; // carried, never read
    bool calibrated = false;
    engine::Ref<engine::Transform> cameraTransform;

    Tracker::Status status() const override;
    void SetStatus(Tracker::Status value) override;
    std::string name() const override { return resourceName; }
    void Update() override;
    using HeadSensor::Start;
    void Start(HumanoidControl* humanoid, engine::Transform* targetTransform) override;
    using HeadSensor::CreateSensorTransform;
    void CreateSensorTransform() override;
    void CheckSensor(HeadTarget* headTarget) override { (void)headTarget; }
    using HeadSensor::Init;
    void Init(HeadTarget* headTarget) override;
    // The headset component under the tracker object at the eye point.
    virtual void CheckSensor();
    // Turns the main camera's parent to the head target's rotation.
    void UpdateCamera();
};

} // namespace Kardel::Humanoid
