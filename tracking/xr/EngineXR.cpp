#include "tracking/xr/EngineXR.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "tracking/xr/EngineTrackerComponent.h"

namespace Kardel::Tracking {

VQ_DEFINE_TYPE(EngineXR)
VQ_DEFINE_TYPE(EngineXRHmd)
VQ_DEFINE_TYPE(EngineXRCamera)
VQ_DEFINE_TYPE(EngineXRController)

EngineXR* EngineXR::Get(engine::Transform* realWorld) {
    if (!realWorld) return nullptr;
    engine::GameObject* go = EngineTrackerComponent::FindOrMakeChild(realWorld, objectName)->gameObject();
    auto* component = go->GetComponent<EngineXR>();
    if (!component) {
        component = go->AddComponent<EngineXR>();
        component->realWorld = realWorld;
    }
    return component;
}

EngineXRHmd* EngineXR::hmd() {
    if (!_hmd) _hmd = gameObject()->GetComponentInChildren<EngineXRHmd>();
    if (!_hmd) _hmd = engine::FindObjectOfType<EngineXRHmd>();
    return _hmd.get();
}

EngineXRHmd* EngineXR::GetHmd(const engine::Vector3&, const engine::Quaternion&) {
    EngineXRHmd* found = hmd();
    if (!found && engine::Application::isPlaying()) engine::Debug::LogError("EngineXR: no HMD in the scene");
    return found;
}

} // namespace Kardel::Tracking
