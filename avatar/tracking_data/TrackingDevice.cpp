#include "avatar/tracking_data/TrackingDevice.h"

#include "avatar/tracking_data/BoneReference.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace Kardel::Humanoid::Tracking {

namespace {
float Frame() { return static_cast<float>(engine::Time::frameCount()); }
} // namespace

TrackingDevice::SensorBone::SensorBone(TrackingDevice* tracker, uint32_t actorId, Bone boneId)
    : tracker(tracker), actorId(actorId), boneId(boneId) {}

TrackingDevice::SensorBone::SensorBone(TrackingDevice* tracker, uint32_t actorId, Side side, SideBone sideBoneId)
    : tracker(tracker), actorId(actorId), side(side), sideBoneId(sideBoneId) {}

void TrackingDevice::SensorBone::Update() {
    if (lastTime_ >= Frame()) return;
    SensorTransformC data =
        boneId != Bone::None ? tracker->GetBoneData(actorId, boneId) : tracker->GetBoneData(actorId, side, sideBoneId);
    position_ = data.position.Vector3();
    positionConfidence_ = data.positionConfidence;
    rotation_ = data.rotation.Quaternion();
    rotationConfidence_ = data.rotationConfidence;
    lastTime_ = Frame();
}

engine::Vector3 TrackingDevice::SensorBone::position() {
    Update();
    return position_;
}
float TrackingDevice::SensorBone::positionConfidence() {
    Update();
    return positionConfidence_;
}
engine::Quaternion TrackingDevice::SensorBone::rotation() {
    Update();
    return rotation_;
}
float TrackingDevice::SensorBone::rotationConfidence() {
    Update();
    return rotationConfidence_;
}

void TrackingDevice::TrackerTransform::Update() {
    if (lastTime_ >= Frame()) return;
    TrackerTransformC data = tracker->GetTrackerData();
    status_ = static_cast<Tracker::Status>(data.status);
    actorCount_ = data.actorCount;
    lastTime_ = Frame();
}

Tracker::Status TrackingDevice::TrackerTransform::status() {
    Update();
    return status_;
}

int32_t TrackingDevice::TrackerTransform::actorCount() {
    Update();
    return actorCount_;
}

void TrackingDevice::ControllerState::Update() {
    input3d[0] = tracker->GetControllerState(actorId, side).input3d.Vector3();
}

engine::Vector3 TrackingDevice::GetBonePosition(uint32_t, Bone) { return engine::Vector3::zero; }
engine::Quaternion TrackingDevice::GetBoneRotation(uint32_t, Bone) { return engine::Quaternion::identity; }
float TrackingDevice::GetBoneConfidence(uint32_t, Bone) { return 0.0f; }

std::unique_ptr<TrackingDevice::SensorBone> TrackingDevice::GetBone(uint32_t actorId, Bone boneId) {
    return std::make_unique<SensorBone>(this, actorId, boneId);
}

TrackingDevice::SensorTransformC TrackingDevice::GetBoneData(uint32_t, Bone) { return {}; }

std::unique_ptr<TrackingDevice::SensorBone> TrackingDevice::GetBone(uint32_t actorId, Side side, SideBone boneId) {
    return std::make_unique<SensorBone>(this, actorId, side, boneId);
}

TrackingDevice::SensorTransformC TrackingDevice::GetBoneData(uint32_t, Side, SideBone) { return {}; }
engine::Vector3 TrackingDevice::GetBonePosition(uint32_t, Side, SideBone) { return engine::Vector3::zero; }
engine::Quaternion TrackingDevice::GetBoneRotation(uint32_t, Side, SideBone) { return engine::Quaternion::identity; }
float TrackingDevice::GetBoneConfidence(uint32_t, Side, SideBone) { return 0.0f; }

std::unique_ptr<TrackingDevice::ControllerState> TrackingDevice::GetController(uint32_t actorId, Side side) {
    return std::make_unique<ControllerState>(this, actorId, side);
}

TrackingDevice::ControllerStateC TrackingDevice::GetControllerState(uint32_t, Side) { return {}; }

engine::Quaternion TrackingDevice::GetBoneRotation(uint32_t actorId, Side side, Finger finger, FingerBone fingerBone) {
    return GetBoneRotation(actorId, side, BoneReference::HumanoidSideBone(finger, fingerBone));
}

void TrackingDevice::LogError(int errorIndex, const std::vector<std::string>& errorMsgs) {
    if (errorMsgs.empty()) return;
    int last = static_cast<int>(errorMsgs.size()) - 1;
    if (errorIndex >= 0 && errorIndex < last)
        engine::Debug::LogError(errorMsgs[static_cast<size_t>(errorIndex)]);
    else
        engine::Debug::LogError(errorMsgs.back() + std::to_string(errorIndex));
}

} // namespace Kardel::Humanoid::Tracking
