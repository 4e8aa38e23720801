#pragma once
// The device-level sensor records: what one device reports about one body
// part, as tracked bones with confidences, in the device's tracking space
// (DeviceView). No device of this system fills them; the base Update reports
// Unavailable. The humanoid-level sensors read them when a device attaches one.
#include <array>
#include <cstdint>

#include "avatar/neighbours/Tracker.h"
#include "avatar/tracking_data/DeviceView.h"
#include "avatar/tracking_data/TargetData.h"

namespace Kardel::Humanoid::Tracking {

class Sensor {
public:
    enum class ID : int32_t {
        Head = 0,
        LeftHand = 1,
        RightHand = 2,
        Hips = 3,
        LeftFoot = 4,
        RightFoot = 5,
        Tracker1 = 6,
        Tracker2 = 7,
        Tracker3 = 8,
        Tracker4 = 9,
        Count = 10,
    };

    struct State {
        int32_t sensorID = 0; // the device's own node number
        Vector position;
        Rotation rotation;
        float confidence = 0.0f;
        bool present = false;
    };

    explicit Sensor(DeviceView* device) : device(device) {}
    virtual ~Sensor() = default;

    DeviceView* device;
    Tracker::Status status = Tracker::Status::Unavailable;

    const Vector& localSensorPosition() const { return localSensorPosition_; }
    const Rotation& localSensorRotation() const { return localSensorRotation_; }
    const Vector& sensorPosition() const { return sensorPosition_; }
    const Rotation& sensorRotation() const { return sensorRotation_; }
    float positionConfidence() const { return positionConfidence_; }
    float rotationConfidence() const { return rotationConfidence_; }
    const Vector& sensor2TargetPosition() const { return sensor2TargetPosition_; }
    void SetSensor2TargetPosition(const Vector& v) { sensor2TargetPosition_ = v; }
    const Rotation& sensor2TargetRotation() const { return sensor2TargetRotation_; }
    void SetSensor2TargetRotation(const Rotation& r) { sensor2TargetRotation_ = r; }

    // Unavailable, and nothing else, in the base.
    virtual Tracker::Status Update() { return Tracker::Status::Unavailable; }
    // The world pose from the local one through the device's view.
    void UpdateSensor();
    // Identity when the two positions coincide.
    static Rotation CalculateBoneRotation(const Vector& bonePosition, const Vector& parentBonePosition,
                                          const Vector& upDirection);

protected:
    Vector localSensorPosition_;
    Rotation localSensorRotation_;
    Vector sensorPosition_;
    Rotation sensorRotation_;
    float positionConfidence_ = 0.0f;
    float rotationConfidence_ = 0.0f;
    Vector sensor2TargetPosition_;
    Rotation sensor2TargetRotation_ = Rotation::identity;
};

// A hand controller's buttons as a device reports them.
class ControllerButtons {
public:
    float stickHorizontal = 0.0f;
    float stickVertical = 0.0f;
    bool stickPress = false;
    bool stickTouch = false;
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    std::array<bool, 4> buttons{};
    float trigger1 = 0.0f;
    float trigger2 = 0.0f;
    bool option = false;
};

class ArmSensor : public Sensor {
public:
    struct Finger {
        float curl = 0.0f;
        TargetData proximal;
        TargetData intermediate;
        TargetData distal;
    };
    static constexpr float Rad2Deg = 57.29578f;

    ArmSensor(bool isLeft, DeviceView* device) : Sensor(device), isLeft(isLeft) {}

    bool isLeft;
    TargetData shoulder;
    TargetData upperArm;
    TargetData forearm;
    TargetData hand;
    Finger thumb;
    Finger indexFinger;
    Finger middleFinger;
    Finger ringFinger;
    Finger littleFinger;
    // The five above in Finger order.
    std::array<Finger*, 5> fingers{&thumb, &indexFinger, &middleFinger, &ringFinger, &littleFinger};

    // The hand from the world sensor pose through the sensor-to-target offset.
    virtual void UpdateHand();
    static Rotation CalculateArmOrientation(const Vector& joint1Position, const Vector& joint1Up,
                                            const Vector& joint2Position, bool isLeft);
    // The elbow's cosine-rule angle; 10 degrees when the hand is out of reach.
    static Rotation CalculateUpperArmOrientation(const Vector& upperArmPosition, float upperArmLength,
                                                 const Vector& forearmUp, float forearmLength,
                                                 const Vector& handPosition, bool isLeft);
};

class ArmController : public ArmSensor {
public:
    using ArmSensor::ArmSensor;
    ControllerButtons input;
    virtual void UpdateInput() {}
    virtual void Vibrate(float length, float strength) {
        (void)length;
        (void)strength;
    }
};

class Controller : public Sensor {
public:
    using Sensor::Sensor;
};

class HeadSensor : public Sensor {
public:
    using Sensor::Sensor;
    TargetData neck;
    TargetData head;
};

class LegSensor : public Sensor {
public:
    LegSensor(bool isLeft, DeviceView* device) : Sensor(device), isLeft(isLeft) {}
    bool isLeft;
    TargetData upperLeg;
    TargetData lowerLeg;
    TargetData foot;

    static Rotation CalculateLegOrientation(const Vector& joint1Position, const Vector& joint2Position,
                                            const Rotation& hipsRotation);
};

class TorsoSensor : public Sensor {
public:
    using Sensor::Sensor;
    TargetData chest;
    TargetData spine;
    TargetData hips;
};

// A face as a device reports it; read by nothing in this system. Its nested
// records are made, their own tracked bones are not.
class FaceSensor : public Sensor {
public:
    class FaceTargetData : public TargetData {
    public:
        Vector startPosition2; // a second start position
    };
    struct TrackedBrow {
        TargetData* inner = nullptr;
        TargetData* center = nullptr;
        TargetData* outer = nullptr;
    };
    struct TrackedEye {
        float closed = 0.0f;
    };
    struct TrackedNose {
        TargetData* top = nullptr;
        TargetData* topLeft = nullptr;
        TargetData* topRight = nullptr;
        TargetData* tip = nullptr;
        TargetData* bottom = nullptr;
        TargetData* bottomLeft = nullptr;
        TargetData* bottomRight = nullptr;
    };
    struct TrackedMouth {
        TargetData* upperLipLeft = nullptr;
        TargetData* upperLip = nullptr;
        TargetData* upperLipRight = nullptr;
        TargetData* lipLeft = nullptr;
        TargetData* lipRight = nullptr;
        TargetData* lowerLipLeft = nullptr;
        TargetData* lowerLip = nullptr;
        TargetData* lowerLipRight = nullptr;
    };

    using Sensor::Sensor;

    TrackedBrow leftBrow;
    TrackedBrow rightBrow;
    TrackedEye leftEye;
    TrackedEye rightEye;
    TargetData leftCheek;
    TargetData rightCheek;
    TrackedNose nose;
    TrackedMouth mouth;
    TargetData jaw;
    float smile = 0.0f;
    float pucker = 0.0f;
    float frown = 0.0f;
};

} // namespace Kardel::Humanoid::Tracking
