#pragma once
// Stand-ins for the pawn's XR devices on this headless machine: an engine
// tracker whose device is set by the script, and a first-person camera
// sensor whose status is set by the script.
#include "avatar/neighbours/EngineTracker.h"
#include "avatar/neighbours/Sensor.h"

namespace Kardel::Dev {

class ScriptedEngineTracker : public EngineTracker {
public:
    // The device this tracker reports when it starts.
    XRDeviceType device = XRDeviceType::None;

    ScriptedEngineTracker() { enabled = true; }
    // Binds the pawn on root, reports the device and, with one, makes the
    // tracker object "Engine" under the pawn's "Real World".
    void StartTracker(engine::Transform* root) override;
};

class ScriptedEngineCamera : public EngineCamera {
public:
    // Binds the head on that transform and its pawn's tracker; with a device
    // the sensor transform moves under the tracker object.
    void Start(engine::Transform* targetTransform) override;
    // The status stays what the script set (SetStatus).
    void Update() override {}
};

} // namespace Kardel::Dev
