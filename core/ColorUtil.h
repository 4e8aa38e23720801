#pragma once
// Colours written as "#" and six hexadecimal digits (red, green, blue).
#include <string_view>

#include "engine/math/Color.h"

struct ColorUtil {
    // An empty text gives opaque white. A text that is not "#" and six hex digits
    // leaves `color` unchanged, logs and returns false.
    static bool ColorFromHex(std::string_view hex, engine::Color& color);
    // The same, with white as the starting value.
    static engine::Color ColorFromHex(std::string_view hex);
};
