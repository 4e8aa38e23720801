#pragma once
// The pawn's only tracker: the engine's XR device layer. This is the base
// the pawn holds; the tracking library's factory supplies the working one
// (TrackingFactories). The base starts nothing and reports no device.
#include "avatar/neighbours/Tracker.h"

namespace Kardel::Pawn {
class PawnControl;
}

namespace Kardel {

class EngineCamera;

class EngineTracker : public Tracker {
public:
    enum class XRDeviceType { None = 0, Oculus = 1, OpenVR = 2, WindowsMR = 3 };

    // The device a started engine tracker found (None until one starts, and
    // while XR is off). Per-world state.
    static XRDeviceType xrDevice();
    static void SetXrDevice(XRDeviceType device);

    engine::Ref<Pawn::PawnControl> pawn;
    EngineCamera* headSensor = nullptr;

    // The working tracker: nothing while not enabled; otherwise binds the
    // pawn on root, detects the device and makes "Real World/Engine".
    virtual void StartTracker(engine::Transform* root) { (void)root; }
};

} // namespace Kardel
