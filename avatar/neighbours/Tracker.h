#pragma once
// The tracker bases of the tracking layer as the avatar drives them. A
// tracker owns a tracker object (the origin of its device's tracking space)
// and the sensors of a disabled tracker do nothing.
#include "engine/core/Transform.h"

namespace Kardel {

class Tracker {
public:
    enum class Status { Unavailable = 0, Present = 1, Tracking = 2 };

    virtual ~Tracker() = default;

    bool enabled = false;
    engine::Ref<engine::Transform> trackerTransform;

    virtual void UpdateTracker() {}
    virtual void Calibrate() {}
    // Moves the tracker object by translation (world axes); its rotation
    // becomes rotation × the given one. Nothing without a tracker object.
    virtual void AdjustTracking(const engine::Vector3& translation, const engine::Quaternion& rotation);
};

} // namespace Kardel

namespace Kardel::Humanoid {

class HumanoidControl;

// Base of the humanoid's trackers, made with no arguments.
class HumanoidTracker : public Tracker {
public:
    // Called once at the humanoid's creation, for each tracker in list order.
    virtual void StartTracker(HumanoidControl* humanoid) { (void)humanoid; }
};

} // namespace Kardel::Humanoid
