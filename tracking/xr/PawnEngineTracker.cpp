#include "tracking/xr/PawnEngineTracker.h"

#include "avatar/pawn/PawnControl.h"
#include "engine/core/GameObject.h"
#include "engine/xr/XRSettings.h"

namespace Kardel {

EngineTracker::XRDeviceType PawnEngineTracker::DetermineLoadedDevice() {
    if (!engine::XRSettings::enabled()) return XRDeviceType::None;
    const std::string& name = engine::XRSettings::loadedDeviceName();
    if (name == "OpenVR") return XRDeviceType::OpenVR;
    if (name == "Oculus") return XRDeviceType::Oculus;
    if (name == "WindowsMR") return XRDeviceType::WindowsMR;
    return XRDeviceType::None;
}

void PawnEngineTracker::StartTracker(engine::Transform* targetTransform) {
    if (!enabled || !targetTransform) return;
    pawn = targetTransform->gameObject()->GetComponent<Pawn::PawnControl>();
    SetXrDevice(DetermineLoadedDevice());
    if (xrDevice() != XRDeviceType::None && !trackerTransform) AddTracker(targetTransform, resourceName);
}

bool PawnEngineTracker::AddTracker(engine::Transform* rootTransform, std::string_view name) {
    engine::Transform* space = GetRealWorld(rootTransform);
    if (!space) return false;
    realWorld = space->gameObject();
    if (engine::Transform* existing = space->Find(name)) {
        trackerTransform = existing;
        return false;
    }
    CreateEngineRoot(space, name);
    return true;
}

void PawnEngineTracker::CreateEngineRoot(engine::Transform* space, std::string_view name) {
    engine::GameObject* go = engine::GameObject::Create(std::string(name));
    go->transform()->SetParent(space, true);
    trackerTransform = go->transform();
}

} // namespace Kardel
