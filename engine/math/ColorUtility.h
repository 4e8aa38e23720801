#pragma once

#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

// Html-style colour text.
struct ColorUtility {
    // "RRGGBB", uppercase hex, channels rounded to 8 bits.
    static std::string ToHtmlStringRGB(const Color& c);
    // "RRGGBBAA".
    static std::string ToHtmlStringRGBA(const Color& c);
    // Accepts "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex case-insensitive) and common CSS colour
    // names ("red", "white", ...), case-insensitive. Alpha defaults to 1. out is untouched on failure.
    static bool TryParseHtmlString(std::string_view text, Color& out);
};

} // namespace engine
