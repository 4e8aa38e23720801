/*
 * Pins down scalar math where the edge cases matter: rounding ties, conversion to int, NaN, angle
 * wrap and values near zero. Most tests run a table of inputs through one or more functions and
 * stream the input on failure, so a broken row can be found. Results that are exact in binary use
 * EXPECT_EQ, and those that pass through inexact steps use EXPECT_FLOAT_EQ.
 */
#include "engine/math/Mathf.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace engine {
namespace {

// NaN is unequal even to itself, so a result that should be NaN is tested with std::isnan and not
// with EXPECT_EQ.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(MathfConstants, DegreeConversions) {
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // Half of it rounds to zero, so Epsilon is the smallest positive float, not the gap between 1
    // and the next float.
    EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);
}

TEST(MathfRound, HalvesGoToEven) {
    struct Case {
        float in, out;
    };
    // Ties go to the even neighbour: 2.5 drops to 2 while 3.5 rises to 4, and the same holds below
    // zero.
    const Case cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f}, {2.5f, 2.0f}, {3.5f, 4.0f},   {-1.5f, -2.0f},
                          {-2.5f, -2.0f}, {2.4f, 2.0f}, {2.6f, 3.0f}, {-2.6f, -3.0f}, {7.0f, 7.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    float negZero = Mathf::Round(-0.5f);
    EXPECT_EQ(negZero, 0.0f);
    // EXPECT_EQ treats -0 and 0 as equal, so the sign that rounding must keep needs a check of its
    // own.
    EXPECT_TRUE(std::signbit(negZero));
}

TEST(MathfIntConversions, SaturateAndMapNaNToZero) {
    struct Case {
        float in;
        int trunc, floor, ceil, round;
    };
    // Casting an out-of-range float or NaN to int is undefined in C++, so these results need
    // explicit handling before the cast. 2147483648 is one above INT_MAX and must saturate,
    // whereas -2147483648 is INT_MIN itself and fits.
    const Case cases[] = {
        {kNaN, 0, 0, 0, 0},
        {1e20f, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {-1e20f, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {std::numeric_limits<float>::infinity(), INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {2147483648.0f, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {-2147483648.0f, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {-0.5f, 0, -1, 0, 0},
        {2.7f, 2, 2, 3, 3},
        {-2.7f, -2, -3, -2, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::TruncToInt(c.in), c.trunc) << c.in;
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.round) << c.in;
    }
}

TEST(MathfClamp, NaNBoundClampsNothingOnItsSide) {
    struct Case {
        float v, lo, hi, out;
    };
    // A NaN bound acts as if absent while the other bound still works: with NaN as the low bound,
    // -5 stays -5 but 5 is cut to 1.
    const Case cases[] = {
        {5.0f, 0.0f, 1.0f, 1.0f}, {-5.0f, 0.0f, 1.0f, 0.0f}, {0.5f, 0.0f, 1.0f, 0.5f},  {-5.0f, kNaN, 1.0f, -5.0f},
        {5.0f, kNaN, 1.0f, 1.0f}, {5.0f, 0.0f, kNaN, 5.0f},  {-5.0f, 0.0f, kNaN, 0.0f}, {7.0f, kNaN, kNaN, 7.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(Mathf::Clamp(c.v, c.lo, c.hi), c.out) << c.v << " " << c.lo << " " << c.hi;
    // A NaN value is passed through and not turned into one of the bounds.
    EXPECT_TRUE(std::isnan(Mathf::Clamp(kNaN, 0.0f, 1.0f)));
    EXPECT_EQ(Mathf::Clamp(12, 0, 10), 10);
    EXPECT_EQ(Mathf::Clamp(-3, 0, 10), 0);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
}

TEST(MathfTrig, AcosIsNotClamped) {
    // Input outside -1 to 1 yields NaN, so a caller whose dot product may drift past 1 through
    // rounding has to clamp it first.
    EXPECT_TRUE(std::isnan(Mathf::Acos(2.0f)));
    EXPECT_TRUE(std::isnan(Mathf::Acos(-1.0001f)));
    EXPECT_FLOAT_EQ(Mathf::Acos(-1.0f), Mathf::PI);
}

TEST(MathfApproximately, RelativeAndAbsoluteTolerance) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the operands: a gap of 0.5 passes at 1e6, while 1e-5 already fails
    // at 1.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    // Next to zero a relative tolerance shrinks to nothing, which leaves a floor of a few Epsilon:
    // 4 pass and 9 do not.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 4.0f * Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 9.0f * Mathf::Epsilon));
}

TEST(MathfInterpolation, LerpFamily) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // Equal ends would mean dividing by zero, so the result is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f);
    // The short way from 350 to 10 is +20 and half of it is added, so the result is 360 and is not
    // wrapped back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f); // across the wrap, not backwards
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The curve is 3t^2 - 2t^3: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
}

TEST(MathfInterpolation, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 30.0f), 10.0f);
    // The step is a magnitude and the target gives the direction.
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // A step of 50 exceeds the 20 degrees left, so the target comes back as given, 10 and not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(MathfWrapping, RepeatPingPongDeltaAngle) {
    struct Case {
        float a, b, repeat, delta;
    };
    // repeat = Repeat(a, b); delta = DeltaAngle(a, b)
    const Case cases[] = {
        {-1.0f, 360.0f, 359.0f, 1.0f},  {370.0f, 360.0f, 10.0f, -10.0f}, {350.0f, 10.0f, 0.0f, 20.0f},
        {10.0f, 350.0f, 10.0f, -20.0f}, {0.0f, 180.0f, 0.0f, 180.0f},
    };
    // Repeat stays at or above 0 and below the length, so -1 in 360 is 359 and 350 in 10 is 0.
    // DeltaAngle takes the short way round, and an exact half turn comes out as +180.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.repeat) << c.a << " " << c.b;
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.delta) << c.a << " " << c.b;
    }
    EXPECT_FLOAT_EQ(Mathf::Repeat(-0.25f, 1.0f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 2.0f), 1.5f);
    // The pattern has period 4 for length 2: -1 wraps to 3, which is 1 past the peak and so folds
    // back to 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(-1.0f, 2.0f), 1.0f);
}

TEST(MathfIntegers, PowersOfTwo) {
    struct Case {
        int v;
        bool isPow;
        int next;
    };
    // Zero and negative values give 0. So does anything above 1 << 30, because the next power,
    // 2^31, does not fit in an int.
    const Case cases[] = {{0, false, 0},
                          {1, true, 1},
                          {2, true, 2},
                          {3, false, 4},
                          {5, false, 8},
                          {64, true, 64},
                          {-4, false, 0},
                          {1 << 30, true, 1 << 30},
                          {(1 << 30) + 1, false, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.v), c.isPow) << c.v;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.v), c.next) << c.v;
    }
}

TEST(MathfSign, ZeroIsPositive) {
    // Zero counts as positive, so multiplying by the sign does not wipe out the other factor.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
}

} // namespace
} // namespace engine
