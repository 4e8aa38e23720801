#pragma once
// The sensor bases of the tracking layer as the avatar drives them. A sensor
// is a plain object through which one tracking source (a device or a
// procedural animator) writes one body target. The avatar makes the concrete
// sensors through TrackingFactories; until the tracking library installs
// them, each is the inert base below.
#include <string>
#include <string_view>

#include "avatar/neighbours/SensorComponent.h"
#include "avatar/neighbours/Tracker.h"
#include "avatar/targets/HumanoidTarget.h"
#include "avatar/tracking_data/Sensor.h"
#include "engine/core/Transform.h"

namespace Kardel {

class Target;

class Sensor {
public:
    virtual ~Sensor() = default;

    bool enabled = false;
    engine::Ref<Target> target;
    // Set by the pawn's sensors; the humanoid's use EngineSensor::tracker.
    Tracker* tracker = nullptr;
    engine::Ref<engine::Transform> sensorTransform;

    // Plain get and set in the base.
    virtual Tracker::Status status() const { return status_; }
    virtual void SetStatus(Tracker::Status value) { status_ = value; }
    virtual std::string name() const { return {}; }
    // target = the target component on that transform's object.
    virtual void Start(engine::Transform* targetTransform);
    virtual void Update() {}
    // Every renderer under the sensor transform but line renderers on or off.
    virtual void ShowSensor(bool shown);

private:
    Tracker::Status status_ = Tracker::Status::Unavailable;
};

namespace Pawn {
class PawnHand;
}

// The pawn hand's controller sensor base.
class ControllerSensor : public Sensor {
public:
    // The sensor's target as a pawn hand.
    Pawn::PawnHand* controllerTarget() const;
};

class EngineTracker;

// The pawn head's first-person camera sensor, "First Person Camera"; its
// sensor transform is the camera's. Switched off after construction.
class EngineCamera : public Sensor {
public:
    EngineTracker* tracker = nullptr;
    bool calibrated = false;
    std::string name() const override { return "First Person Camera"; }
};

class Controller;

// The game-pad reader, made with no arguments.
class TraditionalDevice {
public:
    virtual ~TraditionalDevice() = default;
    // The shared record of that controller number after binding the
    // reader's input axes to it (TrackingFactories::SetControllerID).
    Controller* SetControllerID(int controllerID);
};

} // namespace Kardel

namespace Kardel::Humanoid {

class HumanoidControl;
class HeadTarget;
class HandTarget;
class FootTarget;
class HipsTarget;
class HandSkeleton;

// A sensor of a humanoid tracker: it owns a sensor object under its tracker's
// tracker object and writes its target through a fixed offset:
//   target rotation = sensor rotation × sensor2TargetRotation
//   target position = sensor position + target rotation × sensor2TargetPosition
// (the position offset in the target's frame).
class EngineSensor : public Sensor {
public:
    using TargetTransform = HumanoidTarget::TargetTransform;

    EngineSensor() { enabled = true; }

    HumanoidTracker* tracker = nullptr;
    // The device-level record of the device path; none in this system.
    Tracking::Sensor* sensor = nullptr;
    std::string _name;
    engine::Ref<HumanoidControl> humanoid;
    engine::Vector3 sensor2TargetPosition;
    // All zero means not measured yet.
    engine::Quaternion sensor2TargetRotation{0.0f, 0.0f, 0.0f, 0.0f};

    std::string name() const override { return {}; }
    // The device path: the record's pose into the sensor object, then the target.
    void Update() override;
    virtual void Init(HumanoidTracker* tracker) { this->tracker = tracker; }
    using Sensor::Start;
    // Binds the sensor to the target on that transform.
    virtual void Start(HumanoidControl* humanoid, engine::Transform* targetTransform);
    // Makes or removes the sensor object as the sensor is on or off, and
    // measures the offset while it is unmeasured (all four components 0).
    virtual void CheckSensorTransform();
    virtual void CreateSensorTransform() {}
    // The offset from the current poses of the sensor object and the target.
    virtual void SetSensor2Target();
    // Places the sensor object at the target less the offset (scale ignored).
    virtual void UpdateSensorTransformFromTarget(engine::Transform* targetTransform);
    // The target from the sensor object by the offset, rotation first; no confidence.
    virtual void UpdateTargetTransform();
    virtual void Stop() {}
    virtual void RefreshSensor() {}
    using Sensor::ShowSensor;
    virtual void ShowSensor(HumanoidTarget* target, bool shown) {
        (void)target;
        (void)shown;
    }

    // The sensor object "Sensor", or an instance of the resource named after
    // it, under the tracker object; position and rotation place it relative
    // to the target (position in the target's frame).
    void CreateSensorTransform(engine::Transform* targetTransform, std::string_view resourceName,
                               const engine::Vector3& position, const engine::Quaternion& rotation);
    // Destroyed at the end of the frame.
    void RemoveSensorTransform();
    // Into and out of the transform's world pose, its scale ignored.
    static engine::Vector3 InverseTransformPointUnscaled(const engine::Transform* transform,
                                                         const engine::Vector3& position);
    static engine::Vector3 TransformPointUnscaled(const engine::Transform* transform, const engine::Vector3& position);

protected:
    // The device path over one record.
    void UpdateFromRecord(Tracking::Sensor* record);
    // The sensor object at the record's world pose, shown only while tracking.
    void UpdateSensorTransform(const Tracking::Sensor& record);
};

// Writes a target bone of the avatar together with its confidences.
class HumanoidSensor : public EngineSensor {
public:
    engine::Quaternion GetTargetRotation(const engine::Transform* sensorTransform) const;
    engine::Vector3 GetTargetPosition(const engine::Transform* sensorTransform) const;
    // The bone from the transform through the offset, at confidence 0.5.
    virtual void UpdateTarget(TargetTransform* targetTransform, const engine::Transform* sensorTransform);
    // The bone from the component's pose with the component's confidences;
    // nothing while those add up to 0 or less.
    virtual void UpdateTarget(TargetTransform* targetTransform, const SensorComponent* sensorComponent);
};

// Feeds a hand target: shoulder, upper arm, forearm, hand and fingers.
class ArmSensor : public HumanoidSensor {
public:
    // The device's arm record; none unless a device supplies one.
    Tracking::ArmSensor* sensor = nullptr;
    engine::Ref<HandSkeleton> handSkeleton;

    HandTarget* handTarget() const;

    // Swinging the arm with the opposite foot: only the arm animator has it.
    virtual bool GetArmSwing() const { return false; }
    virtual void SetArmSwing(bool) {}

    void Start(HumanoidControl* humanoid, engine::Transform* targetTransform) override;
    // The offset in the hand target's own frame, its scale included.
    void SetSensor2Target() override;

    // None here; a hand-tracking device gives its skeleton.
    virtual HandSkeleton* FindHandSkeleton(bool isLeft) {
        (void)isLeft;
        return nullptr;
    }
    virtual HandSkeleton* CreateHandSkeleton(bool isLeft, bool showRealObjects) {
        (void)isLeft;
        (void)showRealObjects;
        return nullptr;
    }
    virtual void CheckSensor(HandTarget* handTarget);
    virtual void CheckSensor(HandTarget* handTarget, HumanoidTracker* tracker);
    virtual void Init(HandTarget* handTarget);
    using HumanoidSensor::Init;
    virtual void CreateSensorTransform(TargetTransform* targetTransform, bool isLeft) {
        (void)targetTransform;
        (void)isLeft;
    }
    using EngineSensor::CreateSensorTransform;
    // On the hand bone's target.
    virtual void CreateSensorTransform(std::string_view resourceName, const engine::Vector3& position,
                                       const engine::Quaternion& rotation);
    using EngineSensor::SetSensor2Target;
    virtual void SetSensor2Target(const engine::Vector3& targetPosition, const engine::Quaternion& targetRotation);
    virtual void UpdateUpperArm(const Tracking::ArmSensor& armSensor);
    virtual void UpdateForearm(const Tracking::ArmSensor& armSensor);
    virtual void UpdateHand(const Tracking::ArmSensor& armSensor);
    virtual void UpdateHandTargetTransform(const Tracking::ArmSensor& armSensor);
    virtual void UpdateFingers(const Tracking::ArmSensor& armSensor);
    virtual void UpdateHandFromSkeleton();
    virtual void UpdateThumbFromSkeleton();
    virtual void UpdateFingerBoneFromSkeleton(TargetTransform* targetTransform, Tracking::Finger finger,
                                              Tracking::FingerBone fingerBone);
    // Empty except on a controller that vibrates.
    virtual void Vibrate(float seconds, float strength) {
        (void)seconds;
        (void)strength;
    }

    void CheckSensorTransform(TargetTransform* targetTransform, bool isLeft);
    using EngineSensor::CheckSensorTransform;
    // Solved by inverse kinematics when the record's arm (upper arm × forearm
    // rotation confidence) is less sure than the hand's position, else copied
    // bone by bone.
    void UpdateArm(const Tracking::ArmSensor& armSensor);

protected:
    void UpdateShoulder(const Tracking::ArmSensor& armSensor);
    // The phalanx target of that finger bone, when the avatar has one.
    TargetTransform* PhalanxTarget(Tracking::Finger finger, Tracking::FingerBone fingerBone) const;
    void UpdateFingerFromSkeleton(Tracking::Finger finger);
};

// A hand controller: an arm sensor with the controller's input.
class ArmController : public ArmSensor {
public:
    Tracking::Sensor::ID sensorID = Tracking::Sensor::ID::Head;
    // The shared controller record this sensor writes (controller 0 once started).
    Controller* controllerInput = nullptr;
    // The device's controller record; none unless supplied.
    Tracking::ArmController* controller = nullptr;

    // The record's status; Unavailable without one.
    Tracker::Status status() const override;
    void SetStatus(Tracker::Status value) override;
    void Update() override;
    void Start(HumanoidControl* humanoid, engine::Transform* targetTransform) override;
    // Adds the record's input onto the hand's side of the controller, sums
    // clamped to -1..1 as the game pads' are; buttons combine.
    void UpdateInput(Controller* controller, const Tracking::ArmController& armController);
};

class HeadSensor : public HumanoidSensor {
public:
    Tracking::HeadSensor* sensor = nullptr;

    HeadTarget* headTarget() const;

    void Update() override;
    void Start(HumanoidControl* humanoid, engine::Transform* targetTransform) override;
    virtual void CheckSensor(HeadTarget* headTarget);
    virtual void Init(HeadTarget* headTarget);
    using EngineSensor::CreateSensorTransform;
    using HumanoidSensor::Init;
    // On the head bone's target.
    virtual void CreateSensorTransform(std::string_view resourceName, const engine::Vector3& position,
                                       const engine::Quaternion& rotation);
    virtual void UpdateHeadTargetTransform(const Tracking::HeadSensor& headTracker);
    // The neck one neck-bone length below the head, turned as the head.
    virtual void UpdateNeckTargetFromHead();
};

class TorsoSensor : public HumanoidSensor {
public:
    Tracking::TorsoSensor* sensor = nullptr;

    HipsTarget* hipsTarget() const;

    void Start(HumanoidControl* humanoid, engine::Transform* targetTransform) override;
    virtual void Init(HipsTarget* hipsTarget);
    using EngineSensor::CreateSensorTransform;
    using HumanoidSensor::Init;
    virtual void CreateSensorTransform(std::string_view resourceName, const engine::Vector3& position,
                                       const engine::Quaternion& rotation);
};

class LegSensor : public HumanoidSensor {
public:
    Tracking::LegSensor* sensor = nullptr;

    FootTarget* footTarget() const;

    void Start(HumanoidControl* humanoid, engine::Transform* targetTransform) override;
    virtual void Init(FootTarget* footTarget);
    using EngineSensor::CreateSensorTransform;
    using HumanoidSensor::Init;
    virtual void CreateSensorTransform(std::string_view resourceName, const engine::Vector3& position,
                                       const engine::Quaternion& rotation);
    virtual void UpdateUpperLeg(const Tracking::LegSensor& legSensor);
    virtual void UpdateLowerLeg(const Tracking::LegSensor& legSensor);
    virtual void UpdateFoot(const Tracking::LegSensor& legSensor);
};

} // namespace Kardel::Humanoid
