/*
 * Makes flat-coloured materials and textures in code. Skies builds each entry through Plain, while
 * Grounds fills its textures pixel by pixel. Each call returns new objects, held by the shared
 * pointers in the result.
 */
#include "planning/environment/StandInMaterials.h"

#include <string>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "planning/environment/SkyboxHandler.h"

std::shared_ptr<engine::Material> StandInMaterials::Plain(const engine::Color& color) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Legacy Shaders/Diffuse"));
    material->SetColor(color);
    return material;
}

std::vector<std::shared_ptr<engine::Material>> StandInMaterials::Skies() {
    std::vector<std::shared_ptr<engine::Material>> skies;
    // The inclusive bound gives 13 materials, numbers 0 to 12, so the list index equals the sky
    // number by which SkyboxHandler looks it up.
    for (int sky = 0; sky <= SkyboxHandler::SKYBOX02; ++sky) {
        const float t = static_cast<float>(sky) / static_cast<float>(SkyboxHandler::SKYBOX02);
        // Red rises as blue falls: sky 0 is (0.2, 0.5, 0.9), sky 6 is (0.5, 0.5, 0.6) and sky 12
        // is (0.8, 0.5, 0.3).
        auto material = Plain({0.2f + 0.6f * t, 0.5f, 0.9f - 0.6f * t, 1.0f});
        material->SetColor("_Tint", material->color());
        material->name = "Sky" + std::to_string(sky);
        skies.push_back(std::move(material));
    }
    return skies;
}

std::vector<std::shared_ptr<engine::Texture>> StandInMaterials::Grounds() {
    const engine::Color grounds[] = {{1.0f, 1.0f, 1.0f, 1.0f},    {0.7f, 0.7f, 0.68f, 1.0f},  {0.2f, 0.2f, 0.22f, 1.0f},
                                     {0.86f, 0.78f, 0.55f, 1.0f}, {0.45f, 0.33f, 0.2f, 1.0f}, {0.3f, 0.6f, 0.25f, 1.0f},
                                     {0.2f, 0.4f, 0.7f, 1.0f},    {0.5f, 0.5f, 0.5f, 1.0f}};
    std::vector<std::shared_ptr<engine::Texture>> textures;
    for (const engine::Color& color : grounds) {
        auto texture = std::make_shared<engine::Texture2D>(4, 4, engine::TextureFormat::RGBA32, false);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, color);
        // Apply follows the last SetPixel, so it covers all 16 pixels.
        texture->Apply(false);
        textures.push_back(std::move(texture));
    }
    return textures;
}
