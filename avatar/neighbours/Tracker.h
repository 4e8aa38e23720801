#pragma once
// The tracker bases of the tracking layer as the avatar drives them. A
// tracker stands for one tracking system placed in the play space of an
// avatar or pawn. Its tracker object, a child of the avatar's "Real World",
// is the origin of its device's tracking space: the sensor objects hang
// under it, so moving it moves the whole space. The sensors of a disabled
// tracker do nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/neighbours/SubTracker.h"
#include "avatar/tracking_data/Bone.h"
#include "avatar/tracking_data/DeviceView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Kardel {

class Tracker {
public:
    enum class Status { Unavailable = 0, Present = 1, Tracking = 2 };

    virtual ~Tracker() = default;

    std::string _name;
    bool enabled = false;
    Status status = Status::Unavailable;
    engine::Ref<engine::GameObject> realWorld;
    engine::Ref<engine::Transform> trackerTransform;

    // The tracker object's name; empty in the base.
    virtual std::string name() const { return {}; }
    // Finds the tracker object by name under the root's "Real World", or
    // makes it (from the resource when there is such a template, else
    // empty) at the root's world pose. True when it was made.
    virtual bool AddTracker(engine::Transform* rootTransform, std::string_view resourceName);
    virtual void StartTracker(engine::Transform* rootTransform);
    virtual void UpdateTracker() {}
    virtual void Calibrate() {}
    // Moves the tracker object by translation (world axes) and turns it about
    // its own origin: its rotation becomes its rotation × the given one.
    // Nothing without a tracker object.
    virtual void AdjustTracking(const engine::Vector3& translation, const engine::Quaternion& rotation);

    // The transform's direct child "Real World", made empty (zero local pose) when missing.
    static engine::Transform* GetRealWorld(engine::Transform* transform);
    // The first object of that name: the Real World object itself, then its
    // active descendants depth first.
    static engine::Transform* FindTrackerObject(engine::Transform* realWorld, std::string_view trackerName);

protected:
    // The tracker object as a new child of realWorld, named after the tracker.
    engine::Transform* MakeTrackerObject(engine::Transform* realWorld, std::string_view resourceName);
};

} // namespace Kardel

namespace Kardel::Humanoid {

class HumanoidControl;
class EngineSensor;
class HeadSensor;
class ArmSensor;
class TorsoSensor;
class LegSensor;

class DeviceViewHolder;

// Base of the avatar's trackers, made with no arguments.
class HumanoidTracker : public Tracker {
public:
    HumanoidTracker();
    ~HumanoidTracker() override;

    engine::Ref<HumanoidControl> humanoid;
    void* trackerDevice = nullptr; // carried, never used
    std::unique_ptr<Tracking::DeviceView> deviceView;
    std::vector<engine::Ref<SubTracker>> subTrackers;
    std::vector<EngineSensor*> _sensors;

    void StartTracker(engine::Transform* rootTransform) override { (void)rootTransform; }
    virtual void CheckTracker(HumanoidControl* humanoid);
    virtual engine::Vector3 GetBonePosition(uint32_t actorId, Tracking::Bone boneId);
    virtual engine::Quaternion GetBoneRotation(uint32_t actorId, Tracking::Bone boneId);
    virtual float GetBoneConfidence(uint32_t actorId, Tracking::Bone boneId);
    virtual void Enable() { enabled = true; }
    virtual HeadSensor* headSensor() { return nullptr; }
    virtual ArmSensor* leftHandSensor() { return nullptr; }
    virtual ArmSensor* rightHandSensor() { return nullptr; }
    virtual TorsoSensor* hipsSensor() { return nullptr; }
    virtual LegSensor* leftFootSensor() { return nullptr; }
    virtual LegSensor* rightFootSensor() { return nullptr; }
    virtual const std::vector<EngineSensor*>& sensors() { return _sensors; }
    // Under the avatar's Real World; a new tracker object takes the avatar's world pose.
    using Tracker::AddTracker;
    virtual bool AddTracker(HumanoidControl* humanoid, std::string_view resourceName);
    // Under the given Real World; a new tracker object sits at its origin.
    virtual bool AddTracker(engine::GameObject* realWorld, std::string_view resourceName);
    virtual void ShowTracker(bool shown);
    virtual void ShowSkeleton(bool shown) { (void)shown; }
    using Tracker::StartTracker;
    // Called when the avatar's trackers start, for each tracker in list order.
    virtual void StartTracker(HumanoidControl* humanoid);
    // Nothing for an index outside the list or an empty entry.
    virtual void UpdateSubTracker(int i);
    virtual engine::Vector3 GetSubTrackerPosition(int i) {
        (void)i;
        return engine::Vector3::zero;
    }
    virtual engine::Quaternion GetSubTrackerRotation(int i) {
        (void)i;
        return engine::Quaternion::identity;
    }
    virtual void StopTracker() {}

    void Init(engine::Transform* trackerTransform) { this->trackerTransform = trackerTransform; }
    engine::Vector3 ToWorldPosition(const engine::Vector3& localPosition) const;
    engine::Quaternion ToWorldOrientation(const engine::Quaternion& localRotation) const;
    // Every renderer on the object and below it but line renderers on or off.
    static void ShowTracker(engine::GameObject* trackerObject, bool enabled);
};

} // namespace Kardel::Humanoid
