#pragma once
// The hand target's headset sensor. Each frame it drives the hand from the
// tracked hand skeleton (while the headset tracker's hand tracking is on),
// from a Quest controller's pose, or from a Go or GearVR remote's rotation
// with the position estimated by an arm model from the hips; with a
// controller it also writes the controller's input into controller 0 of the
// controller table, and forwards vibration.
#include <set>
#include <string>

#include "avatar/neighbours/Sensor.h"
#include "tracking/oculus/OculusHumanoidTracker.h"

namespace Kardel {
class ControllerSide;
}
namespace Kardel::Tracking {
class OculusController;
}

namespace Kardel::Humanoid {

class OculusHand : public ArmController {
public:
    using DeviceType = OculusHumanoidTracker::AndroidDeviceType;

    OculusHumanoidTracker* oculusTracker = nullptr;
    engine::Ref<Kardel::Tracking::OculusController> oculusController;

    // The controller model's resource and object name for the device type.
    static const char* ModelName(DeviceType type, bool isLeft);

    Tracker::Status status() const override;
    void SetStatus(Tracker::Status value) override;
    std::string name() const override { return "Oculus"; }
    void Update() override;
    using ArmController::Start;
    void Start(HumanoidControl* humanoid, engine::Transform* targetTransform) override;
    using ArmController::CreateSensorTransform;
    void CreateSensorTransform() override;
    HandSkeleton* FindHandSkeleton(bool isLeft) override;
    HandSkeleton* CreateHandSkeleton(bool isLeft, bool showRealObjects) override;
    void CheckSensor(HandTarget* handTarget) override { (void)handTarget; }
    using ArmController::Init;
    void Init(HandTarget* handTarget) override;
    void UpdateHandFromSkeleton() override;
    void UpdateFingerBoneFromSkeleton(TargetTransform* targetTransform, Tracking::Finger finger,
                                      Tracking::FingerBone fingerBone) override;
    void Vibrate(float length, float strength) override;

    // The arm model of a remote that tracks rotation only: the hand one
    // forearm length from a shoulder point by the hips, pushed forward and up
    // as the remote points up.
    void CalculateHandPosition();
    // The arm model's hand position written into the hand bone target (its
    // rotation kept); false without hips or hand bone target.
    static bool PlaceHandByArmModel(HandTarget* handTarget);
    void UpdateInput();
    void UpdateInputSide(ControllerSide& controllerSide);

private:
    bool isLeft() const;
    DeviceType deviceType() const;
    // A finger bone the skeleton lacks is logged once per skeleton and bone.
    void LogMissingBone(Tracking::Finger finger, Tracking::FingerBone fingerBone);
    const HandSkeleton* loggedSkeleton_ = nullptr;
    std::set<int> loggedBones_;
};

} // namespace Kardel::Humanoid
