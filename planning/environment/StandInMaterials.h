#pragma once
// Plain stand-ins for the planning scene's skies and grounds: one colour
// each, so that pictures tell them apart.
#include <memory>
#include <vector>

#include "engine/math/Color.h"

namespace engine {
class Material;
class Texture;
} // namespace engine

struct StandInMaterials {
    // A diffuse material of one colour.
    static std::shared_ptr<engine::Material> Plain(const engine::Color& color);
    // One sky per sky number of the sky box handler.
    static std::vector<std::shared_ptr<engine::Material>> Skies();
    // One 4 by 4 texture per ground of the terrain handler, in its order.
    static std::vector<std::shared_ptr<engine::Texture>> Grounds();
};
