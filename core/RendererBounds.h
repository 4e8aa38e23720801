#pragma once
// Where bounds computations read an object's rendered box (world space,
// metres). The render library plugs its renderers in; without a provider no
// object has a renderer.
#include <functional>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"

struct RendererBounds {
    using Provider = std::function<std::optional<engine::Bounds>(const engine::GameObject&)>;
    // Returns the previous provider.
    static Provider SetProvider(Provider provider);
    // The world box of the object's own renderer, or none when it has none.
    static std::optional<engine::Bounds> Of(const engine::GameObject& object);
};
