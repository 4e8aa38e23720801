#pragma once
// The day-cycle sun: turns its light about the light's x axis and fades the
// flare and both lights with the sun's height. Zero minutes stands it still.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Light;
class LensFlare;
class Transform;
} // namespace engine

class Sun : public engine::Behaviour {
    VQ_TYPE(Sun, engine::Behaviour)

public:
    void Start() override;
    void Update() override;
    // Zero minutes become 10, any other value is multiplied.
    void ChangeSpeed(float multiplier);

    engine::Ref<engine::Transform> sun;         // set in the scene
    engine::Ref<engine::Transform> customLight; // set in the scene
    float dayTimeMinutes = 0.0f;                // set in the scene
    float degreeRotation = 0.0f;
    engine::LensFlare* sunLight = nullptr;
    engine::Light* lightSource = nullptr;
    engine::Light* customLightSource = nullptr;

private:
    void ComputeRotation();
};
