#pragma once
// Sky drawing: a camera that clears to the sky box uses the Skybox component
// on its object, else RenderSettings' sky-box material, else a plain sky
// colour. The material's "_Tint" colour (or its main colour) fills the view.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace engine {

class Skybox : public Behaviour {
    VQ_TYPE(Skybox, Behaviour)

public:
    Skybox() : Behaviour(false) {}
    Skybox(const Skybox& other) = default;
    std::shared_ptr<Material> material;
};

class RenderSettings {
public:
    static std::shared_ptr<Material> skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    static Color ambientLight();
    static void SetAmbientLight(const Color& c);
    static bool fog();
    static void SetFog(bool on);
    // The colour a sky-box clear fills with for this material (null: plain sky).
    static Color SkyColor(const Material* material);
};

// A sun flare seen from cameras; only its colour and brightness are kept.
class LensFlare : public Behaviour {
    VQ_TYPE(LensFlare, Behaviour)

public:
    LensFlare() : Behaviour(false) {}
    LensFlare(const LensFlare& other) = default;
    Color color = Color::white;
    float brightness = 1.0f;
    float fadeSpeed = 3.0f;
};

} // namespace engine
