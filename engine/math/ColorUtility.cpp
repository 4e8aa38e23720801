/*
 * Writes colours as hex text and reads hex text or colour names. Both directions go through
 * Color32, so values are limited to 8-bit steps. Parsing branches on the first character: '#'
 * selects hex digits, anything else a search of the name table.
 */
#include "engine/math/ColorUtility.h"

#include <cstdint>

#include "engine/math/Color32.h"

namespace engine {

namespace {

void AppendHex(std::string& s, std::uint8_t v) {
    constexpr char digits[] = "0123456789ABCDEF";
    // High digit first: 165 is 10 * 16 + 5, written "A5".
    s += digits[v >> 4];
    s += digits[v & 0xF];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // -1 marks a character that is not a hex digit, which the parser tests for.
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color32 value;
};

// CSS colour keywords.
constexpr NamedColor kNames[] = {
    {"red", {255, 0, 0, 255}},        {"green", {0, 128, 0, 255}},    {"blue", {0, 0, 255, 255}},
    {"white", {255, 255, 255, 255}},  {"black", {0, 0, 0, 255}},      {"yellow", {255, 255, 0, 255}},
    {"cyan", {0, 255, 255, 255}},     {"aqua", {0, 255, 255, 255}},   {"magenta", {255, 0, 255, 255}},
    {"fuchsia", {255, 0, 255, 255}},  {"gray", {128, 128, 128, 255}}, {"grey", {128, 128, 128, 255}},
    {"silver", {192, 192, 192, 255}}, {"orange", {255, 165, 0, 255}}, {"purple", {128, 0, 128, 255}},
    {"lime", {0, 255, 0, 255}},       {"navy", {0, 0, 128, 255}},     {"teal", {0, 128, 128, 255}},
    {"maroon", {128, 0, 0, 255}},     {"olive", {128, 128, 0, 255}},  {"brown", {165, 42, 42, 255}},
};

// Folds ASCII capitals in the first argument only, so the second must already be lowercase, as the
// names in kNames are.
bool EqualsNoCase(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

} // namespace

std::string ColorUtility::ToHtmlStringRGB(const Color& c) {
    Color32 c32(c);
    std::string s;
    AppendHex(s, c32.r);
    AppendHex(s, c32.g);
    AppendHex(s, c32.b);
    return s;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& c) {
    std::string s = ToHtmlStringRGB(c);
    AppendHex(s, Color32(c).a);
    return s;
}

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& out) {
    // Needed before front(), which requires a non-empty view.
    if (text.empty()) return false;
    if (text.front() != '#') {
        for (const NamedColor& n : kNames) {
            if (EqualsNoCase(text, n.name)) {
                out = static_cast<Color>(n.value);
                return true;
            }
        }
        return false;
    }
    text.remove_prefix(1);
    int nibbles[8];
    // Capped at the size of nibbles. Longer text is turned down by the length switch below.
    for (std::size_t i = 0; i < text.size() && i < 8; ++i) {
        nibbles[i] = HexValue(text[i]);
        if (nibbles[i] < 0) return false;
    }
    // Alpha starts opaque, and the three- and six-digit forms leave it so.
    std::uint8_t ch[4] = {0, 0, 0, 255};
    switch (text.size()) {
    case 3:
    case 4:
        // Short form: each digit is doubled (#F80 == #FF8800).
        for (std::size_t i = 0; i < text.size(); ++i) ch[i] = static_cast<std::uint8_t>(nibbles[i] * 17);
        break;
    case 6:
    case 8:
        // Two digits make one channel, so six digits fill three and eight fill four.
        for (std::size_t i = 0; i < text.size() / 2; ++i)
            ch[i] = static_cast<std::uint8_t>(nibbles[2 * i] * 16 + nibbles[2 * i + 1]);
        break;
    // Also reached by a lone "#", whose remaining length is 0.
    default:
        return false;
    }
    out = static_cast<Color>(Color32{ch[0], ch[1], ch[2], ch[3]});
    return true;
}

} // namespace engine
