#pragma once
// The sensor bases of the tracking layer as the avatar drives them. A sensor
// is a plain object through which one tracking source (a device or a
// procedural animator) writes one body target. The avatar makes the concrete
// sensors through TrackingFactories; until the tracking library installs
// them, each is the inert base below.
#include <string>

#include "avatar/neighbours/Tracker.h"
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

// A sensor of a humanoid tracker with a fixed offset to its target:
// target rotation = sensor rotation × sensor2TargetRotation, target position
// = sensor position + target rotation × sensor2TargetPosition.
class EngineSensor : public Sensor {
public:
    EngineSensor() { enabled = true; }

    HumanoidTracker* tracker = nullptr;
    engine::Ref<HumanoidControl> humanoid;
    engine::Vector3 sensor2TargetPosition;
    // All zero until measured.
    engine::Quaternion sensor2TargetRotation;

    using Sensor::Start;
    // Binds the sensor to the humanoid and to the target on that transform.
    virtual void Start(HumanoidControl* humanoid, engine::Transform* targetTransform);
    // Places the sensor transform at the target less the offset (scale ignored).
    virtual void UpdateSensorTransformFromTarget(engine::Transform* targetTransform);
    virtual void Stop() {}
    virtual void RefreshSensor() {}
};

// Writes target bones of the avatar with their confidences.
class HumanoidSensor : public EngineSensor {};

class ArmSensor : public HumanoidSensor {
public:
    // Empty except on a controller that vibrates.
    virtual void Vibrate(float seconds, float strength) {
        (void)seconds;
        (void)strength;
    }
};

class ArmController : public ArmSensor {
public:
    // The shared controller record this sensor writes, when it has one.
    Controller* controllerInput = nullptr;
};

class HeadSensor : public HumanoidSensor {};
class TorsoSensor : public HumanoidSensor {};
class LegSensor : public HumanoidSensor {};

} // namespace Kardel::Humanoid
