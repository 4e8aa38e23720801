#pragma once
// A light that flashes for a moment when told to (a gun's muzzle flash).
#include "engine/core/Behaviour.h"

namespace engine {
class Light;
}

class FlashLight : public engine::Behaviour {
    VQ_TYPE(FlashLight, engine::Behaviour)

public:
    FlashLight() = default;
    FlashLight(const FlashLight& other) = default;

    engine::Ref<engine::Light> light; // the light on this object, taken at creation
    float duration = 0.1f;            // seconds

    void Awake() override;
    void Flash();
    void Flash(float seconds);

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);

private:
    engine::Routine FlashRoutine(float seconds);
};
