#pragma once
// Layer numbers and names. Fixed table: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI", 9 "Magnify", 10 "Humanoid",
// 11 "NoHumanoid", 28 "LOOK_AT_UI", 29 "LOOK_AT_3D", 30 "LOOK_AT_3D_CARDBOARD".
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;

    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kHumanoid = 10;
    static constexpr int kNoHumanoid = 11;
    static constexpr int kEverything = ~0;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or invalid layer.
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string_view> names);
    static bool Contains(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }
};

} // namespace engine
