#pragma once
// A native multi-actor tracking device and its per-frame caches. The base is
// a null device: it reports Unavailable, all-zero records and neutral poses.
// No device of this system derives from it. The native records are
// little-endian 32-bit floats and integers without gaps.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "avatar/neighbours/Tracker.h"
#include "avatar/tracking_data/Bone.h"
#include "avatar/tracking_data/Vec3.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Kardel::Humanoid::Tracking {

class TrackingDevice {
public:
    struct TrackerTransformC {
        float timestamp;
        Vec3 position;
        Quat rotation;
        int32_t status; // Tracker::Status
        int32_t actorCount;
    };

    struct SensorTransformC {
        float timestamp;
        uint32_t id;
        Vec3 position;
        float positionConfidence;
        Vec3 velocity;
        Quat rotation;
        float rotationConfidence;
        Quat rotationalVelocity;
        float length;
        float lengthConfidence;
        Vec3 sensor2TargetPosition;
        Quat sensor2TargetRotation;
        Vec3 targetPosition;
        Quat targetRotation;
    };

    struct ControllerStateC {
        float timestamp;
        Vec3 input3d;
    };

    // One bone of one actor, read from the device at most once per frame.
    class SensorBone {
    public:
        SensorBone(TrackingDevice* tracker, uint32_t actorId, Bone boneId);
        SensorBone(TrackingDevice* tracker, uint32_t actorId, Side side, SideBone sideBoneId);
        virtual ~SensorBone() = default;

        TrackingDevice* tracker;
        uint32_t actorId;
        Bone boneId = Bone::None;
        Side side = Side::AnySide;
        SideBone sideBoneId = SideBone::None;
        float length = 0.0f;
        // Carried, never filled.
        engine::Vector3 velocity;
        engine::Quaternion rotationalVelocity;

        // Reads the device unless this frame's values are in.
        virtual void Update();
        virtual engine::Vector3 position();
        virtual float positionConfidence();
        virtual engine::Quaternion rotation();
        virtual float rotationConfidence();

    private:
        float lastTime_ = 0.0f; // the frame number of the last read
        engine::Vector3 position_;
        float positionConfidence_ = 0.0f;
        engine::Quaternion rotation_;
        float rotationConfidence_ = 0.0f;
        float lengthConfidence_ = 0.0f;
    };

    class TrackerTransform {
    public:
        explicit TrackerTransform(TrackingDevice* tracker) : tracker(tracker) {}
        TrackingDevice* tracker;
        Tracker::Status status();
        int32_t actorCount();

    private:
        void Update();
        float lastTime_ = 0.0f;
        Tracker::Status status_ = Tracker::Status::Unavailable;
        int32_t actorCount_ = 0;
    };

    class ControllerState {
    public:
        ControllerState(TrackingDevice* tracker, uint32_t actorId, Side side)
            : tracker(tracker), actorId(actorId), side(side) {}
        TrackingDevice* tracker;
        uint32_t actorId;
        Side side;
        int32_t input3dCount = 0; // not filled
        int32_t input1dCount = 0; // not filled
        std::array<engine::Vector3, 1> input3d{};
        std::array<float, 7> input1d{}; // not filled
        void Update();
    };

    virtual ~TrackingDevice() = default;

    // A native handle; none for the null device.
    void* device = nullptr;

    virtual void Init() {}
    virtual void Stop() {}
    virtual void Update() {}
    virtual Tracker::Status status() const { return Tracker::Status::Unavailable; }
    virtual void SetPosition(const engine::Vector3&) {}
    virtual void SetRotation(const engine::Quaternion&) {}
    virtual std::unique_ptr<TrackerTransform> GetTracker() { return std::make_unique<TrackerTransform>(this); }
    virtual TrackerTransformC GetTrackerData() { return {}; }
    virtual engine::Vector3 GetBonePosition(uint32_t actorId, Bone boneId);
    virtual engine::Quaternion GetBoneRotation(uint32_t actorId, Bone boneId);
    virtual float GetBoneConfidence(uint32_t actorId, Bone boneId);
    virtual std::unique_ptr<SensorBone> GetBone(uint32_t actorId, Bone boneId);
    virtual SensorTransformC GetBoneData(uint32_t actorId, Bone boneId);
    virtual std::unique_ptr<SensorBone> GetBone(uint32_t actorId, Side side, SideBone boneId);
    virtual SensorTransformC GetBoneData(uint32_t actorId, Side side, SideBone boneId);
    virtual engine::Vector3 GetBonePosition(uint32_t actorId, Side side, SideBone boneId);
    virtual engine::Quaternion GetBoneRotation(uint32_t actorId, Side side, SideBone boneId);
    virtual float GetBoneConfidence(uint32_t actorId, Side side, SideBone boneId);
    virtual std::unique_ptr<ControllerState> GetController(uint32_t actorId, Side side);
    virtual ControllerStateC GetControllerState(uint32_t actorId, Side side);

    // The side bone of that finger bone (fingerBone + 4 * finger + 5).
    engine::Quaternion GetBoneRotation(uint32_t actorId, Side side, Finger finger, FingerBone fingerBone);
    // Messages 0 to count - 2 by index; any other index, negative ones
    // included, logs the last message followed by the index.
    static void LogError(int errorIndex, const std::vector<std::string>& errorMsgs);
};

static_assert(sizeof(Vec3) == 12 && sizeof(Quat) == 16);
static_assert(sizeof(TrackingDevice::TrackerTransformC) == 40);
static_assert(offsetof(TrackingDevice::TrackerTransformC, position) == 4);
static_assert(offsetof(TrackingDevice::TrackerTransformC, rotation) == 16);
static_assert(offsetof(TrackingDevice::TrackerTransformC, status) == 32);
static_assert(offsetof(TrackingDevice::TrackerTransformC, actorCount) == 36);
static_assert(sizeof(TrackingDevice::SensorTransformC) == 136);
static_assert(offsetof(TrackingDevice::SensorTransformC, id) == 4);
static_assert(offsetof(TrackingDevice::SensorTransformC, position) == 8);
static_assert(offsetof(TrackingDevice::SensorTransformC, positionConfidence) == 20);
static_assert(offsetof(TrackingDevice::SensorTransformC, velocity) == 24);
static_assert(offsetof(TrackingDevice::SensorTransformC, rotation) == 36);
static_assert(offsetof(TrackingDevice::SensorTransformC, rotationConfidence) == 52);
static_assert(offsetof(TrackingDevice::SensorTransformC, rotationalVelocity) == 56);
static_assert(offsetof(TrackingDevice::SensorTransformC, length) == 72);
static_assert(offsetof(TrackingDevice::SensorTransformC, lengthConfidence) == 76);
static_assert(offsetof(TrackingDevice::SensorTransformC, sensor2TargetPosition) == 80);
static_assert(offsetof(TrackingDevice::SensorTransformC, sensor2TargetRotation) == 92);
static_assert(offsetof(TrackingDevice::SensorTransformC, targetPosition) == 108);
static_assert(offsetof(TrackingDevice::SensorTransformC, targetRotation) == 120);
static_assert(sizeof(TrackingDevice::ControllerStateC) == 16);
static_assert(offsetof(TrackingDevice::ControllerStateC, input3d) == 4);

} // namespace Kardel::Humanoid::Tracking
