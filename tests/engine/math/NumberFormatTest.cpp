/*
 * Checks number-to-text and text-to-number conversion: custom patterns, seven-digit general
 * output, shortest round-trip output, rounding and strict parsing. The expected strings use fixed
 * spellings such as a point for decimals, "NaN" and "-Infinity". Two rounding rules live side by
 * side, since pattern output sends halves away from zero while Round sends them to even. The
 * parsers return success as a bool and deliver the value through an output argument.
 */
#include "engine/math/NumberFormat.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace engine {
namespace {

TEST(NumberFormatPattern, CustomPatterns) {
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    // A 0 always prints a digit and a # drops insignificant zeros, so 0 under "#.##" is empty text
    // and 3.14 under "00.0" is padded to "03.1". The minus sign goes when the rounded value is
    // zero. Rounding can add a digit, so grouping has to follow it: 999.995 becomes "1,000.00".
    const Case cases[] = {
        {2.5, "0.##", "2.5"},
        {2.0, "0.##", "2"},
        {3.14159, "0.##", "3.14"},
        {-0.001, "0.##", "0"},
        {-0.001, "0.00", "0.00"},
        {-1.5, "0.##", "-1.5"},
        {2.0, "0.0", "2.0"},
        {0.96, "0.#", "1"},
        {2.5, "0", "3"}, // halves away from zero
        {-2.5, "0", "-3"},
        {0.4, "0", "0"},
        {1.0, "0.000", "1.000"},
        {0.0625, "0.000", "0.063"},
        {0.5, "#.##", ".5"},
        {12.345, "#.#", "12.3"},
        {0.0, "#.##", ""},
        {3.14, "00.0", "03.1"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {999.995, "#,##0.00", "1,000.00"},
        {9.96, "0.0", "10.0"},
        {42.0, "0 m", "42 m"},
        {1e-20, "0.##", "0"},
        {123456789.0, "0", "123456789"},
        {std::nan(""), "0.00", "NaN"},
        {-std::numeric_limits<double>::infinity(), "0.00", "-Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberFormat::Format(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
    // Fixed keeps trailing zeros, like a pattern with that many 0 places.
    EXPECT_EQ(NumberFormat::Fixed(2.0, 3), "2.000");
    EXPECT_EQ(NumberFormat::Fixed(-2.25, 0), "-2");
}

TEST(NumberFormatGeneral, SevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // Plain notation covers 0.0001 up to seven integer digits, and beyond that an exponent of at
    // least two digits is used: 12345678 needs eight digits, so it rounds to 1.234568E+07.
    // Trailing zeros are dropped, hence "1E+10". Digits past the seventh are lost, so this text
    // need not parse back to the same float.
    const Case cases[] = {
        {1.5f, "1.5"},
        {100.0f, "100"},
        {0.00001f, "1E-05"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {123.456f, "123.456"},
        {1e10f, "1E+10"},
        {1.5e-10f, "1.5E-10"},
        {-0.00002f, "-2E-05"},
        {3.4028235e38f, "3.402823E+38"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberFormat::General(c.value), c.text) << c.text;
}

TEST(NumberFormatShortest, RoundTrips) {
    EXPECT_EQ(NumberFormat::ShortestFloat(0.1f), "0.1");
    // Seven digits would not identify this float, so an eighth is printed, while 0.1 needs just
    // one.
    EXPECT_EQ(NumberFormat::ShortestFloat(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(NumberFormat::ShortestFloat(100.0f), "100");
    EXPECT_EQ(NumberFormat::ShortestDouble(0.1), "0.1");
    // The last literal has no float of its own and is stored as 16777216, which is the value that
    // has to survive.
    const float samples[] = {0.1f, 1.0f / 3.0f, 1e-30f, 3.4028235e38f, -123.456f, 16777217.0f};
    for (float f : samples) {
        float back = 0.0f;
        // Stops the test on failure, because comparing a value that was not parsed would say
        // nothing.
        ASSERT_TRUE(NumberFormat::ParseFloat(NumberFormat::ShortestFloat(f), back)) << f;
        EXPECT_EQ(back, f);
    }
}

TEST(NumberFormatRound, HalvesToEven) {
    struct Case {
        double value;
        int digits;
        double out;
    };
    // The ties 2.5, 1.25 and 1.375 are exact in binary, so they really test the rule: 1.25 goes to
    // 1.2 and 1.375 to 1.38. The last row asks for more digits than a double holds and must return
    // the value unchanged.
    const Case cases[] = {{2.5, 0, 2.0},    {3.5, 0, 4.0}, {1.25, 1, 1.2},      {-1.25, 1, -1.2},
                          {1.375, 2, 1.38}, {2.7, 0, 3.0}, {1.23456, 3, 1.235}, {5.0, 20, 5.0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(NumberFormat::Round(c.value, c.digits), c.out) << c.value;
}

TEST(NumberFormatBool, TextBothWays) {
    EXPECT_EQ(NumberFormat::Bool(true), "True");
    EXPECT_EQ(NumberFormat::Bool(false), "False");
    struct Case {
        const char* text;
        bool ok, value;
    };
    // Case and surrounding spaces are ignored, but digits and trailing letters are refused.
    const Case cases[] = {{"True", true, true}, {"false", true, false}, {" TRUE ", true, true}, {"yes", false, false},
                          {"1", false, false},  {"", false, false},     {"Truee", false, false}};
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a parser that reports success without
        // writing is caught.
        bool out = !c.value;
        EXPECT_EQ(NumberFormat::ParseBool(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.value) << c.text;
        }
    }
}

TEST(NumberFormatParse, Int) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Spaces, tabs and newlines are allowed around the number but not inside it. Values outside
    // the int range fail and do not saturate. The minimum is written as -2147483647 - 1 because
    // 2147483648 on its own does not fit in an int.
    const Case cases[] = {
        {" 42 ", true, 42},
        {"+7", true, 7},
        {"-3", true, -3},
        {"4x", false, 0},
        {"", false, 0},
        {"99999999999", false, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"+-3", false, 0},
        {"   ", false, 0},
        {"1 2", false, 0},
        {"\t5\n", true, 5},
        {"0x10", false, 0},
        {"3.0", false, 0},
        {"+", false, 0},
        {"007", true, 7},
    };
    for (const Case& c : cases) {
        // A failed parse must leave the output alone, so callers can preset a default.
        int out = 12345;
        EXPECT_EQ(NumberFormat::ParseInt(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 12345) << c.text;
    }
}

TEST(NumberFormatParse, FloatAndDouble) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // Too large is an error, yet too small is accepted as 0. Hex floats and "inf" are refused even
    // though the C library's strtof takes them.
    const Case cases[] = {
        {"1.5", true, 1.5f},   {" -2.5e3 ", true, -2500.0f},
        {"+.5", true, 0.5f},   {"5.", true, 5.0f},
        {"1E-2", true, 0.01f}, {"1e-50", true, 0.0f},
        {"1e50", false, 0},    {"1,5", false, 0},
        {"abc", false, 0},     {"inf", false, 0},
        {"", false, 0},        {"1.5f", false, 0},
        {"- 1", false, 0},     {"0x1p3", false, 0},
    };
    for (const Case& c : cases) {
        float out = 77.0f;
        EXPECT_EQ(NumberFormat::ParseFloat(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 77.0f) << c.text;
    }
    float f = 0.0f;
    // These are the spellings that Format and General write, so special values can be read back.
    ASSERT_TRUE(NumberFormat::ParseFloat("NaN", f));
    EXPECT_TRUE(std::isnan(f));
    ASSERT_TRUE(NumberFormat::ParseFloat("-Infinity", f));
    EXPECT_EQ(f, -std::numeric_limits<float>::infinity());

    double d = 0.0;
    ASSERT_TRUE(NumberFormat::ParseDouble(" 0.1 ", d));
    // An exact match shows that the text is not narrowed to float on the way, since 0.1f differs
    // from 0.1.
    EXPECT_EQ(d, 0.1);
    EXPECT_FALSE(NumberFormat::ParseDouble("1e400", d));
    ASSERT_TRUE(NumberFormat::ParseDouble("1e-400", d));
    EXPECT_EQ(d, 0.0);
}

} // namespace
} // namespace engine
