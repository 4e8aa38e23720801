/*
 * Maps layer names to numbers and back through one fixed table of 32 slots, and folds lists of
 * names into bit masks using the forward lookup.
 */
#include "engine/core/LayerMask.h"

#include <array>

namespace engine {

namespace {
const std::array<const char*, 32>& Names() {
    static const std::array<const char*, 32> names = [] {
        std::array<const char*, 32> n{};
        // Unnamed slots hold an empty string, not null, so comparing against them and building a
        // std::string from them stay defined.
        n.fill("");
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[9] = "Magnify";
        n[10] = "Humanoid";
        n[11] = "NoHumanoid";
        n[28] = "LOOK_AT_UI";
        n[29] = "LOOK_AT_3D";
        n[30] = "LOOK_AT_3D_CARDBOARD";
        return n;
    }();
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first unnamed slot, 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (name == names[i]) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // Unknown names add no bit: "Water" and "UI" give 16 | 32 = 48.
    for (auto n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1 << layer;
    return mask;
}

} // namespace engine
