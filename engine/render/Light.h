#pragma once
// A light. The offscreen renderer lights "lit" shaders per pixel with the
// enabled directional and point lights (Lambert plus RenderSettings'
// ambient); a scene without lights draws every material at its full colour.
// The first directional light whose `shadows` is not None is the sun: what
// it cannot reach loses `shadowStrength` of its light.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
    VQ_TYPE(Light, Behaviour)

public:
    Light() : Behaviour(false) {}
    Light(const Light& other) = default;
    static void Register(TypeInfo& type);

    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;     // metres, point and spot
    float spotAngle = 30.0f; // degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    int cullingMask = ~0;
};

} // namespace engine
