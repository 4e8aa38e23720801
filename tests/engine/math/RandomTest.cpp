/*
 * Pins down what callers may rely on from the random generator: one seed replays one sequence,
 * integer ranges leave out their upper bound, and floats and unit shapes stay within their limits.
 * The generator is reached through static functions, so each test seeds it first and does not
 * depend on earlier draws.
 */
#include "engine/math/Random.h"

#include <climits>
#include <gtest/gtest.h>
#include <set>

namespace engine {
namespace {

TEST(RandomTest, SameSeedSameSequence) {
    Random::InitState(1234);
    int a[8];
    for (int& v : a) v = Random::Range(0, 1000000);
    float fa = Random::value();
    Random::InitState(1234);
    for (int v : a) EXPECT_EQ(Random::Range(0, 1000000), v);
    EXPECT_EQ(Random::value(), fa);
    Random::InitState(4321);
    bool anyDifferent = false;
    for (int v : a) anyDifferent |= Random::Range(0, 1000000) != v;
    EXPECT_TRUE(anyDifferent);
}

TEST(RandomTest, IntRangeIsHalfOpen) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        seen.insert(v);
    }
    // Three distinct values (-1, 0 and 1) show that the lower bound can be drawn too.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // This span does not fit in an int, so a plain signed subtraction inside Range would
        // overflow.
        int v = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, FloatsAndShapesStayInRange) {
    Random::InitState(99);
    for (int i = 0; i < 1000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float r = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
    }
}

} // namespace
} // namespace engine
