/*
 * Turns colour text into an engine colour. The form that returns a colour calls the bool form with
 * white already set, so malformed text gives white there, while callers of the bool form keep the
 * colour they passed in.
 */
#include "core/ColorUtil.h"

#include <string>

#include "engine/core/Debug.h"

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool ColorUtil::ColorFromHex(std::string_view hex, engine::Color& color) {
    if (hex.empty()) {
        color = engine::Color::white;
        return true;
    }
    // The length test guards the indexing below, which reaches hex[6].
    bool ok = hex.size() == 7 && hex[0] == '#';
    int bytes[3] = {0, 0, 0};
    for (int i = 0; ok && i < 3; ++i) {
        int hi = HexDigit(hex[1 + 2 * i]), lo = HexDigit(hex[2 + 2 * i]);
        ok = hi >= 0 && lo >= 0;
        bytes[i] = hi * 16 + lo;
    }
    if (!ok) {
        engine::Debug::LogWarning("Colour text \"" + std::string(hex) +
                                  "\" is not '#' and six hexadecimal digits; colour left unchanged.");
        return false;
    }
    // "#FF8000" gives bytes 255, 128 and 0, so about (1, 0.502, 0) and opaque.
    color = engine::Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, 1.0f);
    return true;
}

engine::Color ColorUtil::ColorFromHex(std::string_view hex) {
    engine::Color color = engine::Color::white;
    ColorFromHex(hex, color);
    return color;
}
