#pragma once
// What the core, planning and venue code ask of the humanoid avatar body and
// of the tracking layer. The avatar and tracking libraries implement these;
// the core finds the implementations among the scene's components.
#include <functional>
#include <memory>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

// The objects of other attendees' avatars carry this tag.
inline constexpr const char* kRemoteHumanoidTag = "RemoteHumanoid";

// A tracker of whatever XR device the engine runs, the phone viewer included.
struct IEngineVRTracker {
    virtual ~IEngineVRTracker() = default;
};

// Makes the fresh engine-XR tracker that the switch to the phone viewer hands
// to the local avatar; the tracking library installs its constructor.
struct TrackingServices {
    using Factory = std::function<std::shared_ptr<IEngineVRTracker>()>;
    static void SetEngineVRTrackerFactory(Factory factory);
    // Null (logged) while no tracking library has installed a factory.
    static std::shared_ptr<IEngineVRTracker> NewEngineVRTracker();
};

struct IPoseMixer {
    virtual ~IPoseMixer() = default;
    // Makes the pose current with the weight and scales the other weights by
    // one minus it; false for an index beyond the hand's poses.
    virtual bool SetPoseValue(int poseIndex, float weight) = 0;
};

struct IHandTarget {
    virtual ~IHandTarget() = default;
    virtual IPoseMixer* poseMixer() = 0;
};

// The root component of an avatar, local or remote.
struct IHumanoidControl {
    virtual ~IHumanoidControl() = default;
    // Recalibrates to the trackers and logs "Calibrate".
    virtual void Calibrate() = 0;
    // x and z: mid-point of the foot targets; y: height of the root (metres, world).
    virtual engine::Vector3 GetHumanoidPosition() const = 0;
    // Walking velocity in metres per second, in the hips target's axes; kept
    // until changed or stopped, applied by each physics step.
    virtual void Move(const engine::Vector3& velocity) = 0;
    virtual void Stop() = 0;
    // The avatar's engine-XR tracker (`engine` field).
    virtual std::shared_ptr<IEngineVRTracker> engineTracker() const = 0;
    virtual void SetEngineTracker(std::shared_ptr<IEngineVRTracker> tracker) = 0;
};
