/*
 * Finds the tracking space's objects by name and makes those that are missing, so that asking
 * twice gives the same component. The camera and controller components use FindOrMakeChild too, to
 * hang their own objects under this one.
 */
#include "tracking/xr/EngineTrackerComponent.h"

#include "engine/core/GameObject.h"
#include "tracking/xr/EngineCameraComponent.h"

namespace Kardel::Tracking {

VQ_DEFINE_TYPE(EngineTrackerComponent)

engine::Transform* EngineTrackerComponent::FindOrMakeChild(engine::Transform* parent, std::string_view name) {
    // The parent must not be null; Get tests realWorld before it calls this.
    if (engine::Transform* existing = parent->Find(name)) return existing;
    engine::GameObject* go = engine::GameObject::Create(std::string(name));
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
    return go->transform();
}

EngineTrackerComponent* EngineTrackerComponent::Get(engine::Transform* realWorld) {
    if (!realWorld) return nullptr;
    engine::GameObject* go = FindOrMakeChild(realWorld, objectName)->gameObject();
    auto* component = go->GetComponent<EngineTrackerComponent>();
    if (!component) {
        component = go->AddComponent<EngineTrackerComponent>();
        component->realWorld = realWorld;
    }
    return component;
}

EngineCameraComponent* EngineTrackerComponent::engineCamera() {
    // An empty reference starts the search again, so a camera added after a failed search is still
    // found.
    if (!_engineCamera) _engineCamera = gameObject()->GetComponentInChildren<EngineCameraComponent>();
    if (!_engineCamera) _engineCamera = engine::FindObjectOfType<EngineCameraComponent>();
    return _engineCamera.get();
}

// Both arguments are ignored: the camera stays where it is, and none is made.
EngineCameraComponent* EngineTrackerComponent::GetCamera(const engine::Vector3&, const engine::Quaternion&) {
    return engineCamera();
}

} // namespace Kardel::Tracking
