/*
 * Implements indexed access, text conversion and blending for float colours. Parsing undoes the
 * text form written by ToString, and Lerp is LerpUnclamped with t limited to [0, 1].
 */
#include "engine/math/Color.h"

#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/NumberFormat.h"

namespace engine {

float& Color::operator[](int i) {
    switch (i) {
    case 0:
        return r;
    case 1:
        return g;
    case 2:
        return b;
    case 3:
        return a;
    default:
        throw std::out_of_range("Color index");
    }
}

// Reuses the switch above. The cast is only read through, so constants such as Color::white can be
// indexed.
float Color::operator[](int i) const { return const_cast<Color&>(*this)[i]; }

// Alpha is left out.
float Color::maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

std::string Color::ToString() const { return ToString(3); }

std::string Color::ToString(int decimals) const {
    return "RGBA(" + NumberFormat::Fixed(r, decimals) + ", " + NumberFormat::Fixed(g, decimals) + ", " +
           NumberFormat::Fixed(b, decimals) + ", " + NumberFormat::Fixed(a, decimals) + ")";
}

bool Color::TryParseRGBA(std::string_view text, Color& out) {
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    };
    text = trim(text);
    constexpr std::string_view head = "RGBA(";
    if (text.substr(0, head.size()) != head || text.empty() || text.back() != ')') return false;
    // Drops the prefix and the closing bracket, leaving the comma-separated values.
    text = text.substr(head.size(), text.size() - head.size() - 1);
    float v[4];
    for (int i = 0; i < 4; ++i) {
        std::size_t comma = text.find(',');
        // Values 0 to 2 must be followed by a comma and value 3 must not, so both three and five
        // values fail.
        if ((comma == std::string_view::npos) != (i == 3)) return false;
        if (!NumberFormat::ParseFloat(text.substr(0, comma), v[i])) return false;
        if (i < 3) text.remove_prefix(comma + 1);
    }
    // Assigned only after all four values parse, so a failure leaves out unchanged.
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

Color Color::Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(const Color& x, const Color& y, float t) { return x + (y - x) * t; }

} // namespace engine
