/*
 * Defines a four-float colour with named constants and componentwise arithmetic. The operators
 * treat alpha like the other channels and clamp nothing, so results may leave [0, 1]: white +
 * white has alpha 2. Equality is tolerant and built on subtraction, and inequality is its
 * negation.
 */
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Linear float colour, components nominally in [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Zero by default, so a default colour equals clear, not black.
    float a = 0.0f;

    constexpr Color() = default;
    // Without an alpha argument the colour is opaque.
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    // Only declared here, because Color is still incomplete inside its own body. The constexpr
    // definitions follow the struct.
    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;
    static const Color clear;

    // 0 to 3 select r, g, b, a; another index throws std::out_of_range.
    float& operator[](int i);
    float operator[](int i) const;

    // Rec. 601 luma of r, g, b.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const;

    // "RGBA(1.000, 0.500, 0.000, 1.000)".
    std::string ToString() const;
    std::string ToString(int decimals) const;
    // Reads the ToString form with any number of decimals; blanks around values are allowed.
    static bool TryParseRGBA(std::string_view text, Color& out);

    // t is clamped to [0, 1] here; LerpUnclamped extrapolates beyond the ends.
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
// Full intensity, unlike the name "green" in ColorUtility, which is 128 of 255.
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator*(float s, const Color& x) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
// s is not checked; zero gives infinities or NaN.
constexpr Color operator/(const Color& x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
// Approximate: equal when the 4D distance is below 1e-5.
constexpr bool operator==(const Color& x, const Color& y) {
    Color d = x - y;
    // Compares squared lengths to avoid a root. A gap of 0.000005 in one channel is equal, 0.00002
    // is not. Being tolerant, equality is not transitive, so do not pair it with an exact hash.
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

} // namespace engine
