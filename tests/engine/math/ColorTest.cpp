/*
 * Checks Color arithmetic, its RGBA text form, the conversion to Color32 and the HTML colour
 * strings. Values that pass through text or bytes lose precision, so they are compared within a
 * tolerance that fits the digits kept. The parsing tests start from an output of 9s, which shows
 * whether a failed parse left it alone.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include "engine/math/Color32.h"
#include "engine/math/ColorUtility.h"

namespace engine {
namespace {

void ExpectColorNear(const Color& e, const Color& a, float tol = 1e-6f) {
    EXPECT_NEAR(e.r, a.r, tol);
    EXPECT_NEAR(e.g, a.g, tol);
    EXPECT_NEAR(e.b, a.b, tol);
    EXPECT_NEAR(e.a, a.a, tol);
}

TEST(ColorBasics, DefaultsAndOperators) {
    Color def;
    // A default Color has alpha 0, while the constructor with three components sets alpha to 1.
    EXPECT_EQ(def.a, 0.0f);
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_TRUE(Color::clear == Color{});
    EXPECT_TRUE(Color::grey == Color::gray);
    EXPECT_TRUE(Color::white * 0.5f == (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(0.5f * Color::white == Color::white / 2.0f);
    // The operators work on alpha too and do not clamp: 1 + 1 gives 2 here, and white minus red
    // below gives alpha 0.
    EXPECT_TRUE(Color::red + Color::green == (Color{1, 1, 0, 2}));
    EXPECT_TRUE(Color::white - Color::red == (Color{0, 1, 1, 0}));
    EXPECT_TRUE(Color(0.5f, 1, 1, 1) * Color(0.5f, 0.5f, 0, 1) == (Color{0.25f, 0.5f, 0, 1}));
    EXPECT_TRUE(Color::red != Color::magenta);
    // Comparison with == is approximate: a difference of 5e-6 in one channel still counts as
    // equal.
    EXPECT_TRUE(Color::red == (Color{1 + 5e-6f, 0, 0, 1}));
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 0.5f) == (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 2.0f) == Color::white);
    // Without clamping, t = 2 goes past the end: 0 + (1 - 0) * 2 = 2 in each channel. Lerp above
    // stops at white.
    EXPECT_TRUE(Color::LerpUnclamped(Color::clear, Color::white, 2.0f) == (Color{2, 2, 2, 2}));
    EXPECT_EQ(Color::blue[2], 1.0f);
}

TEST(ColorText, ThreeDecimalsAndParsing) {
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToString(), "RGBA(1.000, 0.500, 0.000, 1.000)");
    const Color samples[] = {Color::white, Color::clear, {0.25f, 0.125f, 0.75f, 0.5f}, {0.123f, 0.456f, 0.789f, 1}};
    for (const Color& c : samples) {
        Color back;
        ASSERT_TRUE(Color::TryParseRGBA(c.ToString(), back)) << c.ToString();
        // Three decimals are written, so a channel can be off by half of the last one, 0.0005.
        ExpectColorNear(c, back, 5e-4f);
    }
    struct Case {
        const char* text;
        bool ok;
        Color value;
    };
    const Case cases[] = {
        {"RGBA(0.1, 0.2, 0.3, 0.4)", true, {0.1f, 0.2f, 0.3f, 0.4f}},
        {"  RGBA(1,0,0,1) ", true, Color::red},
        {"RGBA(0.12345, 1, 1, 1)", true, {0.12345f, 1, 1, 1}},
        {"RGBA(1, 0, 0)", false, {}},
        {"RGBA(1, 0, 0, 1, 1)", false, {}},
        {"RGB(1, 0, 0, 1)", false, {}},
        {"RGBA(1, 0, x, 1)", false, {}},
        {"RGBA(1, 0, 0, 1", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        // None of the cases contains 9, so a refused text must leave all four channels at 9, with
        // nothing half written.
        Color out{9, 9, 9, 9};
        EXPECT_EQ(Color::TryParseRGBA(c.text, out), c.ok) << c.text;
        ExpectColorNear(c.ok ? c.value : Color{9, 9, 9, 9}, out);
    }
}

TEST(Color32Conversion, RoundsAndClamps) {
    // Channels are scaled by 255 and rounded: 0.5 gives 127.5 and becomes 128. Below, 0.999 gives
    // 254.7 and becomes 255, 0.001 gives 0.26 and becomes 0, 0.003 gives 0.77 and becomes 1, and
    // 1.5 and -1 are clamped to 255 and 0.
    EXPECT_EQ(Color32(Color(1, 0.5f, 0, 1)), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(Color32(Color(1.5f, -1, 0.2f, 0.999f)), (Color32{255, 0, 51, 255}));
    EXPECT_EQ(Color32(Color(0.001f, 0.003f, 0, 0)), (Color32{0, 1, 0, 0}));
    ExpectColorNear({1, 0, 51 / 255.0f, 0}, static_cast<Color>(Color32{255, 0, 51, 0}));
}

TEST(ColorHtml, Formatting) {
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1, 0.5f, 0)), "FF8000");
    // 0.0392 * 255 is about 10, written 0A with its leading zero; 0.8 gives 204, which is CC; 2 is
    // clamped to FF.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(0.0392f, 0.8f, 2)), "0ACCFF");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(1, 1, 1, 0.5f)), "FFFFFF80");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color::clear), "00000000");
}

TEST(ColorHtml, Parsing) {
    struct Case {
        const char* text;
        bool ok;
        Color value;
    };
    // Three or four digits are short forms in which each digit is doubled, so #F80 means FF8800.
    // Names match in any case, hex digits need the "#", and a length such as five fits no form.
    const Case cases[] = {
        {"#FF0000", true, Color::red},
        {"#ff8000", true, {1, 128 / 255.0f, 0, 1}},
        {"#F80", true, {1, 0x88 / 255.0f, 0, 1}},
        {"#F808", true, {1, 0x88 / 255.0f, 0, 0x88 / 255.0f}},
        {"#00FF0080", true, {0, 1, 0, 128 / 255.0f}},
        {"red", true, Color::red},
        {"White", true, Color::white},
        {"grey", true, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {"FF0000", false, {}},
        {"#GG0000", false, {}},
        {"#12345", false, {}},
        {"#", false, {}},
        {"", false, {}},
        {"notacolour", false, {}},
    };
    for (const Case& c : cases) {
        Color out{9, 9, 9, 9};
        EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text, out), c.ok) << c.text;
        ExpectColorNear(c.ok ? c.value : Color{9, 9, 9, 9}, out);
    }
    Color round;
    ASSERT_TRUE(
        ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA({0.2f, 0.4f, 0.6f, 0.8f}), round));
    // Each channel passes through one byte, so rounding may move it by up to half a step of 1/255.
    ExpectColorNear({0.2f, 0.4f, 0.6f, 0.8f}, round, 0.5f / 255.0f);
}

} // namespace
} // namespace engine
