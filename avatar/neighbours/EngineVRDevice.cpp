/*
 * Holds the detected XR device for two layers, the humanoid's and the pawn's, in one struct per
 * world; each has its own getter and setter, so setting one leaves the other alone, and both start
 * as None.
 */
#include "avatar/neighbours/EngineVRDevice.h"

#include "avatar/neighbours/EngineTracker.h"
#include "engine/core/PerWorld.h"

namespace Kardel {

namespace {
struct XRDevices {
    Humanoid::EngineVRDevice::XRDeviceType humanoid = Humanoid::EngineVRDevice::XRDeviceType::None;
    EngineTracker::XRDeviceType pawn = EngineTracker::XRDeviceType::None;
};
XRDevices& Devices() { return engine::PerWorld<XRDevices>(); }
} // namespace

namespace Humanoid {
EngineVRDevice::XRDeviceType EngineVRDevice::xrDevice() { return Devices().humanoid; }
void EngineVRDevice::SetXrDevice(XRDeviceType device) { Devices().humanoid = device; }
} // namespace Humanoid

EngineTracker::XRDeviceType EngineTracker::xrDevice() { return Devices().pawn; }
void EngineTracker::SetXrDevice(XRDeviceType device) { Devices().pawn = device; }

} // namespace Kardel
