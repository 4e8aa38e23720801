/*
 * Fixes the rotation conventions: direction of turn, Euler order, composition order and the
 * treatment of degenerate input. The parameterised suite rotates vectors with known answers, and
 * the remaining tests build on those conventions by comparing one way of making a rotation with
 * another. SameRotation compares rotations, while operator== compares signs as well, so the two
 * are not interchangeable. Zero vectors and zero quaternions appear throughout because each
 * operation defines its own fallback for them.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <gtest/gtest.h>

#include "support/MathAssertions.h"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

// The components of a unit vector at 45 degrees, and below it the cosine of 30 degrees.
const float kHalfSqrt2 = std::sqrt(0.5f);
const float kHalfSqrt3 = std::sqrt(3.0f) / 2.0f;

// One rotation with an input vector and its expected image. The name becomes part of the test
// name, so it must be unique and limited to letters, digits and underscores.
struct RotateCase {
    const char* name;
    Quaternion q;
    Vector3 in, out;
};

class QuaternionRotates : public testing::TestWithParam<RotateCase> {};

// Runs once per RotateCase in the instantiation below, so a new convention check needs just a new
// entry there.
TEST_P(QuaternionRotates, VectorAsHandWorked) {
    const RotateCase& c = GetParam();
    EXPECT_TRUE(Near(c.out, c.q * c.in));
}

// Positive angles turn clockwise seen from the axis tip; Euler applies z, then x, then y.
INSTANTIATE_TEST_SUITE_P(
    Conventions, QuaternionRotates,
    testing::Values(
        RotateCase{"yaw90", Quaternion::Euler(0, 90, 0), Vector3::forward, Vector3::right},
        RotateCase{"pitch90", Quaternion::Euler(90, 0, 0), Vector3::forward, Vector3::down},
        RotateCase{"roll90", Quaternion::Euler(0, 0, 90), Vector3::right, Vector3::up},
        RotateCase{"roll90up", Quaternion::Euler(0, 0, 90), Vector3::up, Vector3::left},
        RotateCase{"pitch30", Quaternion::Euler(30, 0, 0), Vector3::forward, {0, -0.5f, kHalfSqrt3}},
        // x first takes up to forward, then y = 30 swings it towards right.
        RotateCase{"pitchThenYaw", Quaternion::Euler(90, 30, 0), Vector3::up, {0.5f, 0, kHalfSqrt3}},
        // x leaves right alone, then y takes it to back (y first would end at up).
        RotateCase{"orderXY", Quaternion::Euler(90, 90, 0), Vector3::right, Vector3::back},
        // z takes right to up, y leaves up alone.
        RotateCase{"orderZY", Quaternion::Euler(0, 90, 90), Vector3::right, Vector3::up},
        RotateCase{"axisUp", Quaternion::AngleAxis(90, Vector3::up), Vector3::forward, Vector3::right},
        RotateCase{"axisForward", Quaternion::AngleAxis(90, Vector3::forward), Vector3::right, Vector3::up},
        RotateCase{"axisUnnormalised", Quaternion::AngleAxis(90, {0, 7, 0}), Vector3::forward, Vector3::right},
        RotateCase{"zeroAxis", Quaternion::AngleAxis(90, Vector3::zero), Vector3::forward, Vector3::forward},
        RotateCase{"composition", Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0), Vector3::forward,
                   Vector3::down},
        RotateCase{"compositionOrder", Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 90, 0), Vector3::forward,
                   Vector3::right}),
    [](const testing::TestParamInfo<RotateCase>& info) { return std::string(info.param.name); });

TEST(QuaternionEuler, MatchesAngleAxisComposition) {
    // Includes angles past 180, negative ones, and an x of 89 that comes close to gimbal lock
    // without reaching it.
    const Vector3 angles[] = {{90, 30, 0}, {10, 20, 30}, {-45, 170, 300}, {0, 0, 0}, {89, -1, 45}};
    for (const Vector3& e : angles) {
        // The rightmost factor acts first, so this product applies z, then x, then y.
        Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::up) * Quaternion::AngleAxis(e.x, Vector3::right) *
                              Quaternion::AngleAxis(e.z, Vector3::forward);
        EXPECT_TRUE(SameRotation(expected, Quaternion::Euler(e), 1e-6f)) << e.ToString();
    }
}

TEST(QuaternionEuler, ReadbackIsInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Angles are brought into range by whole turns: -10 reads back as 350, and 720 as 0.
    const Case cases[] = {
        {{-10, 0, 0}, {350, 0, 0}}, {{10, 20, 30}, {10, 20, 30}},  {{-45, -90, 200}, {315, 270, 200}},
        {{0, 720, 0}, {0, 0, 0}},   {{100, 0, 0}, {80, 180, 180}}, // x beyond 90 reads back through the other branch
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_TRUE(Near(c.out, e, 2e-3f)) << c.in.ToString();
        for (int i = 0; i < 3; ++i) {
            // Near would accept a tiny negative angle, or 360 itself just below its tolerance, so
            // the half-open range is checked separately.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // The angles may differ from the input, as {100, 0, 0} and {80, 180, 180} do, but they
        // must describe the same rotation.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(c.in), Quaternion::Euler(e)));
    }
}

TEST(QuaternionEuler, GimbalLockPutsEverythingIntoY) {
    struct Case {
        Vector3 in, out;
    };
    // At x = +90 only y - z is defined; at x = -90 only y + z.
    const Case cases[] = {{{90, 30, 20}, {90, 10, 0}}, {{-90, 30, 20}, {270, 50, 0}}, {{90, 0, 0}, {90, 0, 0}}};
    // For {90, 30, 20} y takes 30 - 20 = 10, and for {-90, 30, 20} it takes 30 + 20 = 50, with x
    // reading as 270.
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        // The tolerance is wide because the sine is flat near 90 degrees, where a tiny rounding
        // error turns into a visible change of angle.
        EXPECT_NEAR(e.x, c.out.x, 0.05f) << c.in.ToString();
        EXPECT_NEAR(e.y, c.out.y, 0.05f) << c.in.ToString();
        // Compared exactly, since z must be set to 0 in this branch and not computed.
        EXPECT_EQ(e.z, 0.0f) << c.in.ToString();
    }
}

TEST(QuaternionEquality, UsesTheDotProduct) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30));
    EXPECT_TRUE(Quaternion{} != Quaternion::identity);
    // The dot product of a zero quaternion with itself is 0, far from the 1 that equality needs,
    // so it is not even equal to itself.
    EXPECT_TRUE(Quaternion{} != Quaternion{});
    EXPECT_TRUE(q != (Quaternion{-q.x, -q.y, -q.z, -q.w})); // same rotation, opposite sign
    // One degree apart still gives a dot product of about 0.99996, so the threshold must lie above
    // that.
    EXPECT_TRUE(q != Quaternion::Euler(10, 20, 31));
    // A default quaternion is all zeros and not identity, so it has to be set before it can serve
    // as a rotation.
    Quaternion def;
    EXPECT_EQ(def.w, 0.0f);
}

TEST(QuaternionInverse, ConjugateOverNorm) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(SameRotation(Quaternion::identity, Quaternion::Inverse(q) * q));
    EXPECT_TRUE(Near(Vector3::forward, Quaternion::Inverse(q) * (q * Vector3::forward)));
    // Dividing by a squared length of zero is avoided, and the zero quaternion comes back.
    Quaternion zeroInv = Quaternion::Inverse(Quaternion{});
    EXPECT_EQ(zeroInv.x, 0.0f);
    EXPECT_EQ(zeroInv.y, 0.0f);
    EXPECT_EQ(zeroInv.z, 0.0f);
    EXPECT_EQ(zeroInv.w, 0.0f);
    // The conjugate is divided by the squared length, 2 / 4 = 0.5. A bare conjugate would leave 2.
    Quaternion scaled = Quaternion::Inverse(Quaternion{0, 0, 0, 2});
    EXPECT_FLOAT_EQ(scaled.w, 0.5f);
}

TEST(QuaternionAngle, ShortestAngleBetweenRotations) {
    struct Case {
        Quaternion a, b;
        float degrees;
    };
    Quaternion q = Quaternion::Euler(0, 90, 0);
    // A turn of 270 is 90 the other way. The negated quaternion is at angle 0 from q, although
    // operator== calls the two different.
    const Case cases[] = {
        {Quaternion::identity, q, 90.0f},
        {Quaternion::identity, Quaternion::Euler(0, 270, 0), 90.0f},
        {Quaternion::identity, Quaternion::Euler(0, 180, 0), 180.0f},
        {q, Quaternion{-q.x, -q.y, -q.z, -q.w}, 0.0f},
        {q, q, 0.0f},
    };
    // The arc cosine is steep near 1, so small rounding errors grow into hundredths of a degree.
    for (const Case& c : cases) EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.degrees, 0.05f);
}

TEST(QuaternionAngleAxis, ToAngleAxisReadsBack) {
    struct Case {
        Quaternion q;
        float angle;
        Vector3 axis;
    };
    // Identity has no axis of its own, so right is reported. A turn of -30 about up comes back as
    // 30 about down, but 300 stays 300 and is not shortened to 60 about the opposite axis.
    const Case cases[] = {
        {Quaternion::identity, 0.0f, Vector3::right},
        {Quaternion::AngleAxis(30, Vector3::up), 30.0f, Vector3::up},
        {Quaternion::AngleAxis(-30, Vector3::up), 30.0f, Vector3::down},
        {Quaternion::AngleAxis(300, Vector3::up), 300.0f, Vector3::up},
        {Quaternion::AngleAxis(90, {1, 1, 0}), 90.0f, {kHalfSqrt2, kHalfSqrt2, 0}},
    };
    for (const Case& c : cases) {
        // Identity has to overwrite this with 0.
        float angle = -1.0f;
        Vector3 axis;
        c.q.ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        EXPECT_TRUE(Near(c.axis, axis));
    }
}

TEST(QuaternionLookRotation, Cases) {
    // A zero direction gives no orientation, so identity is returned.
    EXPECT_TRUE(SameRotation(Quaternion::identity, Quaternion::LookRotation(Vector3::zero)));
    EXPECT_TRUE(SameRotation(Quaternion::identity, Quaternion::LookRotation(Vector3::forward)));
    // The length of the direction does not matter.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 90, 0), Quaternion::LookRotation(Vector3::right * 3.0f)));
    // Up hint along right rolls the rotation so that local up maps to right.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 0, -90), Quaternion::LookRotation(Vector3::forward, Vector3::right)));
    // Forward parallel to up: falls back to FromToRotation(forward, dir).
    Quaternion q = Quaternion::LookRotation(Vector3::up, Vector3::up);
    // With forward along up there is no sideways axis to fix the roll, so the shortest arc decides
    // it.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward, Vector3::up), q));
    EXPECT_TRUE(Near(Vector3::up, q * Vector3::forward));

    Vector3 dir = Vector3{1, 2, 3}.normalized();
    Quaternion look = Quaternion::LookRotation({1, 2, 3});
    EXPECT_TRUE(Near(dir, look * Vector3::forward));
    Vector3 up = look * Vector3::up;
    // Pointing forward at dir leaves the roll open. These checks settle it: up leans upwards, is
    // perpendicular to dir, and right has no height.
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR(Vector3::Dot(up, dir), 0.0f, 1e-5f);
    EXPECT_NEAR((look * Vector3::right).y, 0.0f, 1e-5f); // right stays horizontal
}

TEST(QuaternionFromTo, ShortestArc) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    // For opposite vectors the cross product is zero and gives no axis. Any perpendicular axis is
    // correct there, so the table states an angle but no axis. The last row shows that length is
    // ignored.
    const Case cases[] = {
        {Vector3::forward, Vector3::back, 180.0f},
        {Vector3::right, Vector3::left, 180.0f},
        {Vector3::up, Vector3::down, 180.0f},
        {Vector3::right, Vector3::up, 90.0f},
        {{1, 2, 3}, {1, 2, 3}, 0.0f},
        {{1, 0, 0}, {2, 2, 0}, 45.0f},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(c.to.normalized(), q * c.from.normalized())) << c.from.ToString() << c.to.ToString();
        // Many rotations take one vector to another. Checking the angle rules out those with extra
        // twist, such as a turn about {1, 2, 3} that leaves it in place.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), c.degrees, 0.05f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::forward),
                             Quaternion::FromToRotation(Vector3::right, Vector3::up)));
    // A zero vector has no direction, so identity is expected.
    EXPECT_TRUE(SameRotation(Quaternion::identity, Quaternion::FromToRotation(Vector3::zero, Vector3::up)));
}

TEST(QuaternionInterpolation, SlerpAndLerpClampAndTakeTheShortPath) {
    Quaternion a = Quaternion::identity;
    Quaternion b = Quaternion::Euler(0, 90, 0);
    // The same rotation as b, but its dot product with a is negative. Without a sign flip, the
    // midpoint would lie 135 degrees the other way instead of at 45.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    struct Case {
        Quaternion result, expected;
    };
    // SlerpUnclamped at 2 goes on to 180 where Slerp stops at 90. The last row is so small an
    // angle that dividing by its sine would be unreliable. Lerp matches Slerp at the midpoint by
    // symmetry, which does not hold for other factors between the ends.
    const Case cases[] = {
        {Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)},
        {Quaternion::Slerp(a, b, 2.0f), b},
        {Quaternion::Slerp(a, b, -1.0f), a},
        {Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)},
        {Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)},
        {Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)},
        {Quaternion::Lerp(a, b, 5.0f), b},
        {Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)},
        {Quaternion::Slerp(a, Quaternion::Euler(0, 0.01f, 0), 0.5f), Quaternion::Euler(0, 0.005f, 0)},
    };
    for (const Case& c : cases) EXPECT_TRUE(SameRotation(c.expected, c.result, 1e-6f));
    float angle = 0.0f;
    Vector3 axis;
    // A quarter of 120 degrees is 30.
    Quaternion::Slerp(a, Quaternion::Euler(0, 120, 0), 0.25f).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 30.0f, 1e-3f); // slerp is uniform in angle, unlike nlerp
}

TEST(QuaternionRotateTowards, NeverOvershoots) {
    Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::RotateTowards(Quaternion::identity, to, 30)), 30.0f,
                0.05f);
    // The step of 500 is larger than the 90 degrees left, so the target is returned.
    EXPECT_TRUE(SameRotation(to, Quaternion::RotateTowards(Quaternion::identity, to, 500)));
    // The remaining angle is 0 here, so a fraction of step over angle would divide by zero.
    EXPECT_TRUE(SameRotation(to, Quaternion::RotateTowards(to, to, 5)));
}

TEST(QuaternionNormalize, UnitLengthAndZeroToIdentity) {
    Quaternion q = Quaternion{0, 0, 0, 3}.normalized();
    EXPECT_FLOAT_EQ(q.w, 1.0f);
    // Its length is sqrt(4) = 2, so each component becomes 0.5.
    Quaternion r{1, 1, 1, 1};
    r.Normalize();
    EXPECT_FLOAT_EQ(r.x, 0.5f);
    // Normalising zero gives identity, whereas Inverse keeps it zero.
    EXPECT_TRUE(SameRotation(Quaternion::identity, Quaternion::Normalize(Quaternion{})));
}

TEST(QuaternionText, FiveDecimals) {
    EXPECT_EQ(Quaternion::identity.ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
    // Index 3 is w, the same order in which the text lists the components.
    EXPECT_EQ(Quaternion::identity[3], 1.0f);
}

} // namespace
} // namespace engine
