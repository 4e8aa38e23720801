/*
 * Turns the engine's XR settings into a device type and keeps the outcome in one record per world,
 * which the getters read. Until Start has run they report the defaults: not started, not present
 * and no root object.
 */
#include "tracking/xr/EngineVRDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/PerWorld.h"
#include "engine/xr/XRSettings.h"

namespace Kardel::Humanoid {
namespace {
struct Detection {
    bool started = false;
    bool present = false;
    engine::Ref<engine::GameObject> trackerObject;
};
Detection& D() { return engine::PerWorld<Detection>(); }
} // namespace

EngineVRDevice::XRDeviceType EngineVRDetector::DetermineLoadedDevice() {
    using T = EngineVRDevice::XRDeviceType;
    // None is never returned: XR switched off and an unlisted name both end as Cardboard.
    if (!engine::XRSettings::enabled()) return T::Cardboard;
    const std::string& name = engine::XRSettings::loadedDeviceName();
    if (name == "OpenVR") return T::OpenVR;
    if (name == "Oculus") return T::Oculus;
    if (name == "WindowsMR") return T::WindowsMR;
    return T::Cardboard;
}

void EngineVRDetector::Start() {
    EngineVRDevice::SetXrDevice(DetermineLoadedDevice());
    Detection& d = D();
    d.present = engine::XRDevice::isPresent();
    // Null when the scene has no such object yet; the getter does not search again.
    d.trackerObject = engine::GameObject::Find(trackerName);
    d.started = true;
}

bool EngineVRDetector::started() { return D().started; }
bool EngineVRDetector::present() { return D().present; }
engine::GameObject* EngineVRDetector::trackerObject() { return D().trackerObject.get(); }

} // namespace Kardel::Humanoid
