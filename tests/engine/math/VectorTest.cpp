/*
 * Fixes the behaviour of the float and integer vector types, with the weight on edge cases such as
 * zero vectors, opposite directions and factors outside 0 to 1. Vector3 results mainly go through
 * Near, which allows 1e-4 per axis, while whole Vector2 and Vector4 results are compared with
 * their own operator==. Where many inputs share one rule, a local Case table is looped over, so a
 * new case is one more row.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"
#include "support/MathAssertions.h"

namespace engine {
namespace {

using test::Near;

// About 0.7071, the size of both non-zero components of a unit vector halfway between two axes.
const float kHalfSqrt2 = std::sqrt(0.5f);

TEST(Vector3Basics, ConstantsFollowTheLeftHandedFrame) {
    // The order of the operands matters: (0,1,0) x (0,0,1) gives (1,0,0), and swapping them would
    // give left.
    EXPECT_TRUE(Near(Vector3::right, Vector3::Cross(Vector3::up, Vector3::forward)));
    EXPECT_TRUE(Near(Vector3::forward, Vector3::Cross(Vector3::right, Vector3::up)));
    EXPECT_TRUE(Near(Vector3::up, Vector3::Cross(Vector3::forward, Vector3::right)));
    EXPECT_TRUE(Near(Vector3{0, 0, -1}, Vector3::back));
    EXPECT_TRUE(Near(Vector3{-1, 0, 0}, Vector3::left));
    EXPECT_TRUE(Near(Vector3{0, -1, 0}, Vector3::down));
    // Evaluated at compile time, so the constants have to stay constexpr.
    static_assert(Vector3::one.x == 1.0f && Vector3::zero.z == 0.0f);
}

TEST(Vector3Basics, ArithmeticAndIndexing) {
    Vector3 a{1, 2, 3};
    Vector3 b{4, 5, 6};
    EXPECT_TRUE(Near({5, 7, 9}, a + b));
    EXPECT_TRUE(Near({-3, -3, -3}, a - b));
    EXPECT_TRUE(Near({-1, -2, -3}, -a));
    EXPECT_TRUE(Near({2, 4, 6}, a * 2.0f));
    EXPECT_TRUE(Near({2, 4, 6}, 2.0f * a));
    EXPECT_TRUE(Near({0.5f, 1, 1.5f}, a / 2.0f));
    // 1*4 + 2*5 + 3*6 = 32, exact in float, so no tolerance is needed.
    EXPECT_EQ(Vector3::Dot(a, b), 32.0f);
    EXPECT_TRUE(Near({4, 10, 18}, Vector3::Scale(a, b)));
    // The member Scale changes the vector in place, unlike the static one above; the indexing
    // checks below read the new values.
    a.Scale(b);
    EXPECT_TRUE(Near({4, 10, 18}, a));
    EXPECT_EQ(a[2], 18.0f);
    a[0] = 7.0f;
    EXPECT_EQ(a.x, 7.0f);
    // The index is checked at run time. The cast to void marks the unused result as intended.
    EXPECT_THROW((void)a[3], std::out_of_range);
}

TEST(Vector3Basics, EqualityIsWithinOneHundredThousandth) {
    // 9e-6 still counts as zero and 1.1e-5 no longer does. Equality with a tolerance is not
    // transitive: two vectors may both equal a third and yet differ from each other.
    EXPECT_TRUE(Vector3::zero == (Vector3{9e-6f, 0, 0}));
    EXPECT_TRUE(Vector3::zero != (Vector3{1.1e-5f, 0, 0}));
    EXPECT_TRUE((Vector3{1, 1, 1}) == (Vector3{1 + 5e-6f, 1 - 5e-6f, 1}));
}

TEST(Vector3Basics, NormalizeHasAThreshold) {
    struct Case {
        Vector3 in, out;
    };
    // A length of 1e-6 is treated as no direction and gives zero, while 2e-5 is scaled up to a
    // full unit vector. Callers therefore can't assume that a normalized vector has length one.
    const Case cases[] = {
        {{1e-6f, 0, 0}, Vector3::zero},
        {{2e-5f, 0, 0}, Vector3::right},
        {{0, 3, 4}, {0, 0.6f, 0.8f}},
        {Vector3::zero, Vector3::zero},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.out, c.in.normalized())) << c.in.ToString(7);
        // The in-place form has to agree with the copying one, threshold included.
        Vector3 v = c.in;
        v.Normalize();
        EXPECT_TRUE(Near(c.out, v));
    }
    EXPECT_EQ((Vector3{0, 3, 4}).magnitude(), 5.0f);
    EXPECT_EQ((Vector3{0, 3, 4}).sqrMagnitude(), 25.0f);
}

TEST(Vector3Angles, UnsignedAngle) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    // A zero vector on either side gives 0 degrees rather than NaN. With an up vector of length 1,
    // a length of 1e-16 falls below the threshold, but 1e-9 still yields the true 90.
    const Case cases[] = {
        {Vector3::right, Vector3::up, 90.0f},
        {Vector3::right, Vector3::left, 180.0f},
        {Vector3::right, Vector3::right * 5.0f, 0.0f},
        {{1, 1, 0}, Vector3::right, 45.0f},
        {Vector3::zero, Vector3::up, 0.0f},
        {Vector3::up, Vector3::zero, 0.0f},
        {{1e-16f, 0, 0}, Vector3::up, 0.0f},
        {{1e-9f, 0, 0}, Vector3::up, 90.0f}, // threshold is on the product of lengths
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-3f) << c.from.ToString() << c.to.ToString();
}

TEST(Vector3Angles, SignedAngleFollowsTheRotationSense) {
    // Euler(0, 90, 0) takes forward to right, so forward -> right is +90 about up.
    struct Case {
        Vector3 from, to, axis;
        float degrees;
    };
    // The sign follows the cross product measured along the axis: forward x right is up, so about
    // up the angle is +90. Swapping the two vectors or flipping the axis turns the sign round.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, Vector3::up, 90.0f},
        {Vector3::right, Vector3::forward, Vector3::up, -90.0f},
        {Vector3::right, Vector3::forward, Vector3::down, 90.0f},
        {Vector3::right, Vector3::left, Vector3::up, 180.0f}, // zero cross product counts positive
        {Vector3::right, Vector3::up, Vector3::right, 90.0f}, // axis perpendicular to the cross: positive
    };
    for (const Case& c : cases) EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.degrees, 1e-3f);
}

TEST(Vector3Operations, ProjectionsAndReflection) {
    // The length of the target vector cancels out: the dot product is 10, and 10 / 25 * 5 = 2.
    EXPECT_TRUE(Near({0, 2, 0}, Vector3::Project({1, 2, 3}, Vector3::up * 5.0f)));
    // A zero vector has no direction to project on, so the projection is zero; for the same reason
    // ProjectOnPlane below returns its input unchanged.
    EXPECT_TRUE(Near(Vector3::zero, Vector3::Project({1, 2, 3}, Vector3::zero)));
    EXPECT_TRUE(Near({1, 0, 3}, Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0})));
    EXPECT_TRUE(Near({1, 2, 3}, Vector3::ProjectOnPlane({1, 2, 3}, Vector3::zero)));
    // The dot product with up is -1, so twice the normal is added: -1 + 2 = 1 on y.
    EXPECT_TRUE(Near({1, 1, 0}, Vector3::Reflect({1, -1, 0}, Vector3::up)));
    // The input has length 5, so a cap of 2.5 halves it; the longer cap on the next line leaves it
    // alone.
    EXPECT_TRUE(Near({1.5f, 2, 0}, Vector3::ClampMagnitude({3, 4, 0}, 2.5f)));
    EXPECT_TRUE(Near({3, 4, 0}, Vector3::ClampMagnitude({3, 4, 0}, 10.0f)));
    EXPECT_TRUE(Near({1, -2, 1}, Vector3::Min({1, 2, 3}, {4, -2, 1})));
    EXPECT_TRUE(Near({4, 2, 3}, Vector3::Max({1, 2, 3}, {4, -2, 1})));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
}

TEST(Vector3Operations, MoveTowards) {
    struct Case {
        Vector3 from, to;
        float maxDelta;
        Vector3 out;
    };
    // A step longer than the distance stops at the target. From zero to (0,3,4) the distance is 5,
    // so 2.5 goes halfway. In the last row the distance is zero, which must not lead to a division
    // by it.
    const Case cases[] = {
        {Vector3::zero, {10, 0, 0}, 3.0f, {3, 0, 0}},
        {Vector3::zero, {10, 0, 0}, 20.0f, {10, 0, 0}},
        {Vector3::zero, {0, 3, 4}, 2.5f, {0, 1.5f, 2}},
        {Vector3::zero, {10, 0, 0}, -3.0f, {-3, 0, 0}}, // negative delta moves away
        {{1, 1, 1}, {1, 1, 1}, 0.0f, {1, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(c.out, Vector3::MoveTowards(c.from, c.to, c.maxDelta)));
}

TEST(Vector3Interpolation, LerpClampsSlerpFollowsTheArc) {
    EXPECT_TRUE(Near({5, 0, 0}, Vector3::Lerp(Vector3::zero, {10, 0, 0}, 0.5f)));
    // A factor of 3 is clamped to 1 and stops at the end point; the unclamped form goes on to 20
    // for a factor of 2.
    EXPECT_TRUE(Near({10, 0, 0}, Vector3::Lerp(Vector3::zero, {10, 0, 0}, 3.0f)));
    EXPECT_TRUE(Near({20, 0, 0}, Vector3::LerpUnclamped(Vector3::zero, {10, 0, 0}, 2.0f)));
    EXPECT_TRUE(Near({kHalfSqrt2, 0, kHalfSqrt2}, Vector3::Slerp(Vector3::right, Vector3::forward, 0.5f)));
    // Magnitude is interpolated linearly: 2 -> 4 gives 3 halfway.
    EXPECT_TRUE(Near(Vector3{kHalfSqrt2, 0, kHalfSqrt2} * 3.0f,
                     Vector3::Slerp(Vector3::right * 2.0f, Vector3::forward * 4.0f, 0.5f)));
    EXPECT_TRUE(Near(Vector3::forward, Vector3::Slerp(Vector3::right, Vector3::forward, 7.0f)));
    // Opposite vectors have no single arc between them, so the plane of the turn is left open: the
    // halfway point must just have length one and stand at a right angle to the start.
    Vector3 half = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::right), 0.0f, 1e-5f);
    // The step is in degrees: 45 of the 90 between the vectors ends halfway, and 100 stops at the
    // target instead of passing it.
    EXPECT_TRUE(
        Near({kHalfSqrt2, 0, kHalfSqrt2}, Vector3::RotateTowards(Vector3::forward, Vector3::right, 45.0f, 0.0f)));
    EXPECT_TRUE(Near(Vector3::right, Vector3::RotateTowards(Vector3::forward, Vector3::right, 100.0f, 0.0f)));
}

TEST(Vector3Operations, OrthoNormalize) {
    Vector3 n{0, 2, 0};
    Vector3 t{1, 1, 0};
    // A zero third vector gives no hint of direction, so the function has to find a perpendicular
    // itself. Its sign is not checked.
    Vector3 b{0, 0, 0};
    // The first vector keeps its direction and the second gives way: (1,1,0) loses its part along
    // up and becomes (1,0,0).
    Vector3::OrthoNormalize(n, t, b);
    EXPECT_TRUE(Near(Vector3::up, n));
    EXPECT_TRUE(Near(Vector3::right, t));
    EXPECT_NEAR(b.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(b, n), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(b, t), 0.0f, 1e-5f);
}

TEST(VectorText, FixedDecimals) {
    EXPECT_EQ((Vector3{1, 2, 3}).ToString(), "(1.00, 2.00, 3.00)");
    // 0.25 is exact in binary and is expected as 0.3, so halves round away from zero; printf with
    // its usual half-to-even rounding would give 0.2.
    EXPECT_EQ((Vector3{-1.5f, 0.25f, 10}).ToString(1), "(-1.5, 0.3, 10.0)");
    EXPECT_EQ((Vector2{0.5f, -2}).ToString(), "(0.50, -2.00)");
    EXPECT_EQ((Vector4{1, 2, 3, 4}).ToString(0), "(1, 2, 3, 4)");
    // A negative value that rounds to zero must not print as "-0.00".
    EXPECT_EQ((Vector3{-0.001f, 0, 0}).ToString(), "(0.00, 0.00, 0.00)");
    EXPECT_EQ((Vector3Int{1, -2, 3}).ToString(), "(1, -2, 3)");
}

TEST(VectorConversions, DropOrZeroTheExtraComponents) {
    Vector3 v3{Vector2{1, 2}};
    EXPECT_TRUE(Near({1, 2, 0}, v3));
    Vector2 v2{Vector3{1, 2, 3}};
    EXPECT_EQ(v2.x, 1.0f);
    EXPECT_EQ(v2.y, 2.0f);
    Vector4 v4{Vector3{1, 2, 3}};
    EXPECT_EQ(v4.w, 0.0f);
    // The fourth component is dropped, not divided by: 9 leaves the others as they are.
    EXPECT_TRUE(Near({1, 2, 3}, static_cast<Vector3>(Vector4{1, 2, 3, 9})));
    EXPECT_TRUE(Near({1, 2, 3}, static_cast<Vector3>(Vector3Int{1, 2, 3})));
}

TEST(Vector2Angles, SignedAngleIsCounterClockwisePositive) {
    struct Case {
        Vector2 from, to;
        float degrees;
    };
    // Opposite directions count as +180, and a zero vector gives 0. The direction (1,-1) lies 45
    // degrees clockwise from right, hence the minus.
    const Case cases[] = {
        {Vector2::right, Vector2::up, 90.0f},    {Vector2::up, Vector2::right, -90.0f},
        {Vector2::right, Vector2::left, 180.0f}, {Vector2::right, {1, -1}, -45.0f},
        {Vector2::zero, Vector2::up, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Vector2::SignedAngle(c.from, c.to), c.degrees, 1e-3f);
    EXPECT_NEAR(Vector2::Angle({1, 1}, {-1, 1}), 90.0f, 1e-3f);
}

TEST(Vector2Operations, Basics) {
    EXPECT_TRUE((Vector2{1, 2}) + (Vector2{3, 4}) == (Vector2{4, 6}));
    EXPECT_TRUE((Vector2{1e-6f, 0}).normalized() == Vector2::zero);
    EXPECT_TRUE((Vector2{0, 5}).normalized() == Vector2::up);
    EXPECT_TRUE(Vector2::Perpendicular(Vector2::right) == Vector2::up);
    EXPECT_TRUE(Vector2::MoveTowards(Vector2::zero, {0, 10}, 4.0f) == (Vector2{0, 4}));
    // A factor below zero is clamped as well; without that the result would be (-2,-2).
    EXPECT_TRUE(Vector2::Lerp(Vector2::zero, {2, 2}, -1.0f) == Vector2::zero);
    EXPECT_TRUE(Vector2::Reflect({1, -1}, Vector2::up) == (Vector2{1, 1}));
}

TEST(Vector4Operations, Basics) {
    Vector4 a{1, 2, 3, 4};
    EXPECT_EQ(Vector4::Dot(a, Vector4::one), 10.0f);
    EXPECT_FLOAT_EQ(a.sqrMagnitude(), 30.0f);
    EXPECT_TRUE(Vector4::Lerp(Vector4::zero, a, 0.5f) == (Vector4{0.5f, 1, 1.5f, 2}));
    EXPECT_TRUE((Vector4{0, 0, 0, 2}).normalized() == (Vector4{0, 0, 0, 1}));
    // The short-vector threshold holds in four dimensions too.
    EXPECT_TRUE((Vector4{0, 0, 0, 1e-6f}).normalized() == Vector4::zero);
}

TEST(IntVectors, ExactArithmetic) {
    EXPECT_EQ((Vector2Int{1, 2}) + (Vector2Int{3, 4}), (Vector2Int{4, 6}));
    EXPECT_EQ((Vector2Int{1, 2}) - (Vector2Int{3, 4}), (Vector2Int{-2, -2}));
    EXPECT_NE((Vector2Int{1, 2}), (Vector2Int{1, 3}));
    EXPECT_EQ((Vector3Int{1, 2, 3}) + Vector3Int::one, (Vector3Int{2, 3, 4}));
    EXPECT_EQ((Vector3Int{1, 2, 3}) - (Vector3Int{1, 2, 3}), Vector3Int::zero);
}

} // namespace
} // namespace engine
