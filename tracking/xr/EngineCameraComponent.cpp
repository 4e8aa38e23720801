/*
 * Finds or builds the camera object step by step, keeping at each step what is already there, so
 * that a repeated Get returns the same component.
 */
#include "tracking/xr/EngineCameraComponent.h"

#include "engine/core/GameObject.h"
#include "engine/media/AudioListener.h"
#include "engine/render/Camera.h"
#include "tracking/xr/EngineTrackerComponent.h"

namespace Kardel::Tracking {

VQ_DEFINE_TYPE(EngineCameraComponent)

EngineCameraComponent* EngineCameraComponent::Get(EngineTrackerComponent* tracker) {
    if (!tracker) return nullptr;
    engine::GameObject* go = EngineTrackerComponent::FindOrMakeChild(tracker->transform(), objectName)->gameObject();
    auto* component = go->GetComponent<EngineCameraComponent>();
    if (!component) {
        component = go->AddComponent<EngineCameraComponent>();
        // A component found on the object keeps the tracker reference it has.
        component->tracker = tracker;
    }
    component->camera = go->GetComponent<engine::Camera>();
    if (!component->camera) {
        auto* camera = go->AddComponent<engine::Camera>();
        camera->nearClipPlane = 0.05f;
        // Added only along with a new camera; an existing camera keeps its own setup.
        go->AddComponent<engine::AudioListener>();
        component->camera = camera;
    }
    return component;
}

} // namespace Kardel::Tracking
