/*
 * Registers the OutlineHighlighter, Skybox and LensFlare types and keeps the render settings
 * behind static getters and setters. The settings are one value for the whole process, which a
 * world reset puts back to its defaults.
 */
#include "engine/core/World.h"
#include "engine/render/OutlineHighlighter.h"
#include "engine/render/Skybox.h"

namespace engine {

VQ_DEFINE_TYPE(OutlineHighlighter)
VQ_DEFINE_TYPE(Skybox)
VQ_DEFINE_TYPE(LensFlare)

namespace {
struct Settings {
    std::shared_ptr<Material> skybox;
    Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
    bool fog = false;
};
Settings& S() {
    static Settings s;
    // A static initialiser runs once, so the reset hook is added a single time, on first use.
    static bool hooked = [] {
        World::AddResetHook([] { S() = Settings{}; });
        return true;
    }();
    (void)hooked;
    return s;
}
} // namespace

std::shared_ptr<Material> RenderSettings::skybox() { return S().skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) { S().skybox = std::move(material); }
Color RenderSettings::ambientLight() { return S().ambient; }
void RenderSettings::SetAmbientLight(const Color& c) { S().ambient = c; }
bool RenderSettings::fog() { return S().fog; }
void RenderSettings::SetFog(bool on) { S().fog = on; }

Color RenderSettings::SkyColor(const Material* material) {
    if (!material) return {0.53f, 0.71f, 0.89f, 1.0f};
    // _Tint wins over _SkyTint, and the material's own colour is the last resort.
    if (material->HasProperty("_Tint")) return material->GetColor("_Tint");
    if (material->HasProperty("_SkyTint")) return material->GetColor("_SkyTint");
    return material->color();
}

} // namespace engine
