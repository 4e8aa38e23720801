/*
 * Shows and places one hand controller of the engine-XR tracking space. Get finds or makes the
 * component, Start builds a model for the loaded device, and UpdateComponent writes the world pose
 * each frame. That pose is derived from the tracker's camera and the centre-eye node, not from the
 * tracker object's own transform, so without a camera component the controller stays where it is.
 */
#include "tracking/xr/EngineControllerComponent.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/xr/XRSettings.h"
#include "tracking/xr/EngineCameraComponent.h"
#include "tracking/xr/EngineTrackerComponent.h"
#include "tracking/xr/PawnEngineTracker.h"

namespace Kardel::Tracking {

VQ_DEFINE_TYPE(EngineControllerComponent)

using engine::Quaternion;
using engine::Vector3;

EngineControllerComponent* EngineControllerComponent::Get(EngineTrackerComponent* tracker, bool isLeft) {
    if (!tracker) return nullptr;
    engine::GameObject* go =
        EngineTrackerComponent::FindOrMakeChild(tracker->transform(), isLeft ? leftName : rightName)->gameObject();
    auto* component = go->GetComponent<EngineControllerComponent>();
    if (!component) {
        component = go->AddComponent<EngineControllerComponent>();
        // A component found on the object keeps the tracker and side it already has.
        component->tracker = tracker;
        component->isLeft = isLeft;
    }
    return component;
}

void EngineControllerComponent::Start() {
    // Destroyed at once rather than at the end of the frame, so that the old and the new model
    // never hang under the object together.
    if (model) engine::Object::DestroyImmediate(model.get());
    CreateModel();
}

void EngineControllerComponent::SetShow(bool shown) {
    if (!model) {
        // A new model is not switched on explicitly: its renderers keep the state the template
        // gave them.
        if (shown) CreateModel();
        return;
    }
    // Passing true takes in inactive objects, so hidden parts follow the switch too. Line
    // renderers keep their own state.
    for (auto* r : model->GetComponentsInChildren<engine::Renderer>(true))
        if (!dynamic_cast<engine::LineRenderer*>(r)) r->SetEnabled(shown);
}

void EngineControllerComponent::CreateModel() {
    using Device = EngineTracker::XRDeviceType;
    switch (PawnEngineTracker::DetermineLoadedDevice()) {
    case Device::None:
        CreateModel("Generic Controller");
        break;
    case Device::OpenVR:
        CreateModel("Vive Controller");
        break;
    case Device::Oculus:
        CreateModel(isLeft ? "Left Touch Controller" : "Right Touch Controller");
        break;
    case Device::WindowsMR:
        // No model is made here, so SetShow(true) tries again at each call and still makes none.
        break;
    }
}

void EngineControllerComponent::CreateModel(std::string_view resourceName) {
    std::string name = resourceName.empty() ? std::string("Model") : std::string(resourceName);
    engine::GameObject* go = nullptr;
    if (!resourceName.empty())
        if (engine::GameObject* original = engine::Resources::LoadOptionalTemplate(resourceName))
            go = engine::Object::Instantiate(original);
    if (go)
        go->name = name;
    else
        go = engine::GameObject::Create(name);
    go->transform()->SetParent(transform(), false);
    go->transform()->SetLocalPositionAndRotation(Vector3::zero, Quaternion::identity);
    model = go;
}

void EngineControllerComponent::UpdateComponent() {
    SensorComponent::UpdateComponent();
    if (!engine::XRSettings::enabled() || !tracker) return;
    EngineCameraComponent* cameraComponent = tracker->engineCamera();
    if (!cameraComponent) return;
    engine::Transform* camera = cameraComponent->transform();
    // The tracking space's origin as the camera and the centre-eye node place it.
    Quaternion spaceRotation =
        camera->rotation() * Quaternion::Inverse(engine::InputTracking::GetLocalRotation(engine::XRNode::CenterEye));
    Vector3 spacePosition = camera->position() - engine::InputTracking::GetLocalPosition(engine::XRNode::CenterEye);
    engine::XRNode node = isLeft ? engine::XRNode::LeftHand : engine::XRNode::RightHand;
    // The space's rotation is the camera's with the head's own turn taken out: a camera at yaw 50
    // and a centre-eye node at yaw 20 give a space at yaw 30, and a hand node at yaw 10 then ends
    // at yaw 40.
    transform()->SetRotation(spaceRotation * engine::InputTracking::GetLocalRotation(node));
    transform()->SetPosition(spacePosition + spaceRotation * engine::InputTracking::GetLocalPosition(node));
}

} // namespace Kardel::Tracking
