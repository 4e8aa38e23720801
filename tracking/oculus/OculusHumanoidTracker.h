#pragma once
// The avatar's headset tracker: active only while the engine runs the
// headset's own XR device. It owns the tracking space "Oculus" under the
// avatar's "Real World", polls the headset binding once per frame (before
// any target reads its sensors), places the external tracking cameras and
// answers the runtime's recentre requests with the avatar's calibration.
#include "avatar/neighbours/Tracker.h"
#include "tracking/TrackerComponent.h"

namespace Kardel::Humanoid {

class OculusHumanoidTracker : public HumanoidTracker {
public:
    enum class AndroidDeviceType { GearVR = 0, OculusGo = 1, OculusQuest = 2 };

    static constexpr const char* resourceName = "Oculus";

    OculusHumanoidTracker();

    bool handTracking = true;
    // The OculusTracker on the tracker object.
    engine::Ref<TrackerComponent> tracker;
    AndroidDeviceType androidDeviceType = AndroidDeviceType::OculusQuest;

    std::string name() const override { return "Oculus"; }
    void UpdateTracker() override;
    void Calibrate() override;
    void CheckTracker(HumanoidControl* humanoid) override;
    HeadSensor* headSensor() override;
    ArmSensor* leftHandSensor() override;
    ArmSensor* rightHandSensor() override;
    const std::vector<EngineSensor*>& sensors() override;
    using HumanoidTracker::AddTracker;
    using HumanoidTracker::ShowTracker;
    void ShowTracker(bool shown) override;
    using HumanoidTracker::StartTracker;
    void StartTracker(HumanoidControl* humanoid) override;
    // The tracker object's OculusTracker, added when it has none.
    virtual void CheckTrackerComponent();

private:
    static bool DeviceIsOculus();
    // One camera sub-tracker per camera present now; later ones are not added.
    void AddTrackingCameras();
};

} // namespace Kardel::Humanoid
