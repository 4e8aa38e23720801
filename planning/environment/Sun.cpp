/*
 * Turns a light at a rate worked out from the length of the day, then eases a flare colour and two
 * intensities towards targets picked by the light's x angle. Start looks up the components that
 * Update works on; one that is null has its fade skipped.
 */
#include "planning/environment/Sun.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Skybox.h"

VQ_DEFINE_TYPE(Sun)

namespace {
const engine::Color kOrange{1.0f, 0.49f, 0.0f, 1.0f};
const engine::Color kYellow{1.0f, 0.9216f, 0.0157f, 1.0f};

// The clamp keeps a frame longer than one second from carrying the value past its target.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
} // namespace

// Degrees per second: 10 minutes gives 360 / 600 = 0.6. Zero minutes is split off to avoid a
// division by zero.
void Sun::ComputeRotation() { degreeRotation = dayTimeMinutes == 0.0f ? 0.0f : 360.0f / (dayTimeMinutes * 60.0f); }

void Sun::Start() {
    ComputeRotation();
    lightSource = sun ? sun->gameObject()->GetComponent<engine::Light>() : nullptr;
    sunLight = gameObject()->GetComponent<engine::LensFlare>();
    customLightSource = customLight ? customLight->gameObject()->GetComponent<engine::Light>() : nullptr;
}

void Sun::ChangeSpeed(float multiplier) {
    dayTimeMinutes = dayTimeMinutes == 0.0f ? 10.0f : dayTimeMinutes * multiplier;
    // The rate is stored, not read from dayTimeMinutes each frame, so a change to the minutes
    // needs this call to take effect.
    ComputeRotation();
}

void Sun::Update() {
    if (!sun) return;
    const float dt = engine::Time::deltaTime();
    if (degreeRotation != 0.0f) sun->Rotate(engine::Vector3{degreeRotation * dt, 0.0f, 0.0f});
    const float x = sun->eulerAngles().x;
    if (sunLight) {
        const engine::Color& aim = (x < 45.0f || x > 135.0f) ? kOrange : kYellow;
        if (!(sunLight->color == aim)) sunLight->color = engine::Color::Lerp(sunLight->color, aim, dt);
    }
    if (lightSource) {
        const engine::Light* own = gameObject()->GetComponent<engine::Light>();
        const float from = own ? own->intensity : lightSource->intensity;
        lightSource->intensity = Lerp(from, x > 180.0f ? 0.0f : 0.7f, dt);
    }
    if (customLightSource)
        customLightSource->intensity = Lerp(customLightSource->intensity, x > 180.0f ? 0.0f : 0.35f, dt);
}
