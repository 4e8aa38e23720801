#pragma once
// The 3D texts of the loaded scenes as the settings code sees them. The
// render library's text component plugs in through the provider.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

struct TextLabel {
    std::function<std::string()> GetText;
    std::function<void(const std::string&)> SetText;
    std::function<void(const engine::Color&)> SetColor;
};

struct TextLabels {
    struct Provider {
        // Every 3D text of the loaded scenes, in scene-search order.
        std::function<std::vector<TextLabel>()> all;
        // The 3D text on one object, if it has one.
        std::function<std::optional<TextLabel>(engine::GameObject&)> on;
    };
    static Provider SetProvider(Provider provider);
    static std::vector<TextLabel> All();
    static std::optional<TextLabel> On(engine::GameObject& object);
};
