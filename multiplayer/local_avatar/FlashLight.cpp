/*
 * Switches a light on, waits, and switches it off again in a coroutine. Awake finds the light on
 * the same object; without one, both Flash overloads do nothing.
 */
#include "multiplayer/local_avatar/FlashLight.h"

#include "engine/render/Light.h"

VQ_DEFINE_TYPE(FlashLight)

void FlashLight::Register(engine::TypeInfo& type) {
    // Each cast picks one overload, as the bare name would be ambiguous.
    type.Field("duration", &FlashLight::duration)
        .Method("Flash", static_cast<void (FlashLight::*)()>(&FlashLight::Flash))
        .Method("Flash", static_cast<void (FlashLight::*)(float)>(&FlashLight::Flash));
}

void FlashLight::Awake() { light = gameObject()->GetComponent<engine::Light>(); }

void FlashLight::Flash() { Flash(duration); }

void FlashLight::Flash(float seconds) {
    if (light) StartCoroutine(FlashRoutine(seconds));
}

engine::Routine FlashLight::FlashRoutine(float seconds) {
    // Held locally, so the light switched on is also the one switched off.
    engine::Ref<engine::Light> flashed = light;
    if (flashed) flashed->SetEnabled(true);
    co_yield engine::WaitForSeconds(seconds);
    if (flashed) flashed->SetEnabled(false);
}

void FlashLight::RemapReferences(const engine::ObjectRemap& remap) { remap(light); }
