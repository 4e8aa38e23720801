/*
 * Fixes the matrix conventions that other code relies on: column vectors, row-then-column
 * indexing, rotations that agree with Quaternion, and projections that map depth to -1 through 1.
 * Expected values come from hand-worked entries or from a second route to the same result, such as
 * rotating a point by quaternion. Whole matrices are compared with ExpectMatrixNear, and
 * transformed points with Near.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include "support/MathAssertions.h"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

// Uses EXPECT and not ASSERT, so the loop goes on and a failure lists all wrong entries with their
// row and column.
void ExpectMatrixNear(const Matrix4x4& expected, const Matrix4x4& actual, float tol = 1e-4f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(expected(r, c), actual(r, c), tol) << "at " << r << "," << c;
}

TEST(Matrix4x4Layout, ColumnVectorsAndRowColIndexing) {
    // Translation sits in the last column, which follows from multiplying column vectors on the
    // right.
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t(1, 3), 2.0f);
    EXPECT_EQ(t(2, 3), 3.0f);
    EXPECT_EQ(t.m[2][3], 3.0f);
    EXPECT_TRUE(Near({1, 2, 3}, t.GetPosition()));
    Vector4 col = t.GetColumn(3);
    EXPECT_TRUE(col == (Vector4{1, 2, 3, 1}));
    Vector4 row = t.GetRow(0);
    EXPECT_TRUE(row == (Vector4{1, 0, 0, 1}));
    Vector4 moved = t * Vector4{1, 1, 1, 1};
    EXPECT_TRUE(moved == (Vector4{2, 3, 4, 1}));
    // With w = 0 the translation column is multiplied by zero, so directions are not moved.
    Vector4 direction = t * Vector4{1, 1, 1, 0};
    EXPECT_TRUE(direction == (Vector4{1, 1, 1, 0}));

    // A default matrix is all zeros, not identity, so the entries read below come from the two
    // setters.
    Matrix4x4 m;
    m.SetColumn(1, {1, 2, 3, 4});
    EXPECT_EQ(m(2, 1), 3.0f);
    // Row 3 and column 1 cross at (3, 1), where the later SetRow replaces the 4 with a 6.
    // Transposing moves that 6 to (1, 3).
    m.SetRow(3, {5, 6, 7, 8});
    EXPECT_EQ(m(3, 1), 6.0f);
    EXPECT_EQ(Matrix4x4::Transpose(m)(1, 3), 6.0f);
}

TEST(Matrix4x4Layout, ProductAppliesTheRightOperandFirst) {
    // Scaling first takes x from 1 to 2 and the move makes it 12. In the swapped product below, 1
    // moves to 11 and is then doubled to 22.
    Matrix4x4 m = Matrix4x4::Translate({10, 0, 0}) * Matrix4x4::Scale({2, 2, 2});
    EXPECT_TRUE(Near({12, 2, 2}, m.MultiplyPoint3x4(Vector3::one)));
    Matrix4x4 n = Matrix4x4::Scale({2, 2, 2}) * Matrix4x4::Translate({10, 0, 0});
    EXPECT_TRUE(Near({22, 2, 2}, n.MultiplyPoint3x4(Vector3::one)));
}

TEST(Matrix4x4Trs, MatchesQuaternionRotationOfAPoint) {
    struct Case {
        Vector3 pos;
        Quaternion rot;
        Vector3 scale;
        Vector3 point;
    };
    const Case cases[] = {
        {{1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4}, {1, -1, 0.5f}},
        {{0, 0, 0}, Quaternion::Euler(0, 90, 0), {1, 1, 1}, Vector3::forward},
        {{-5, 0, 2}, Quaternion::Euler(-80, 200, 5), {0.5f, 0.5f, 2}, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        Matrix4x4 m = Matrix4x4::TRS(c.pos, c.rot, c.scale);
        // Worked out without any matrix: scale, then rotate, then move. This ties the matrix
        // convention to that of Quaternion.
        Vector3 expected = c.pos + c.rot * Vector3::Scale(c.scale, c.point);
        EXPECT_TRUE(Near(expected, m.MultiplyPoint3x4(c.point)));
        EXPECT_TRUE(Near(expected, m.MultiplyPoint(c.point)));
        // Same as above without the position, since MultiplyVector ignores translation.
        EXPECT_TRUE(Near(c.rot * Vector3::Scale(c.scale, c.point), m.MultiplyVector(c.point)));
        ExpectMatrixNear(Matrix4x4::Translate(c.pos) * Matrix4x4::Rotate(c.rot) * Matrix4x4::Scale(c.scale), m);
        // Rotation and scale can be separated like this because all scales in the table are
        // positive. Two negative scales would look the same as a half turn.
        EXPECT_TRUE(SameRotation(c.rot, m.rotation()));
        EXPECT_TRUE(Near(c.scale, m.lossyScale()));
        // Rotation contributes a factor of 1 and translation none, so the determinant is the
        // product of the scales, 2 * 3 * 4 = 24 for the first row.
        EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-3f);
    }
    EXPECT_TRUE(Near(
        Vector3::right,
        Matrix4x4::TRS(Vector3::zero, Quaternion::Euler(0, 90, 0), Vector3::one).MultiplyVector(Vector3::forward)));
}

TEST(Matrix4x4Inverse, RoundTripsAndSingularGivesZero) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Matrix4x4 inv = Matrix4x4::Inverse(m);
    ExpectMatrixNear(Matrix4x4::identity, inv * m);
    // Multiplies from the other side and uses the member form, so both entry points and both
    // orders are covered.
    ExpectMatrixNear(Matrix4x4::identity, m * m.inverse());
    Vector3 p{0.3f, -7, 2};
    EXPECT_TRUE(Near(p, inv.MultiplyPoint(m.MultiplyPoint(p))));

    // The bottom row of a projection is not (0, 0, 0, 1), so a shortcut meant for affine matrices
    // would fail here.
    Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.1f, 100);
    ExpectMatrixNear(Matrix4x4::identity, proj.inverse() * proj);

    // The third matrix is singular because its second vector is twice its first, although it has
    // no zero row or column.
    const Matrix4x4 singular[] = {
        Matrix4x4::Scale({1, 0, 1}), Matrix4x4::zero,
        Matrix4x4{Vector4{1, 2, 3, 4}, Vector4{2, 4, 6, 8}, Vector4{0, 1, 0, 0}, Vector4{0, 0, 0, 1}}};
    for (const Matrix4x4& s : singular) {
        EXPECT_EQ(s.determinant(), 0.0f);
        // The result must be exactly zero, not infinities or NaN from dividing by the determinant.
        Matrix4x4 z = Matrix4x4::Inverse(s);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(z(r, c), 0.0f);
    }
}

TEST(Matrix4x4Projection, PerspectiveEntriesAndDepthRange) {
    // fov 90 -> cot = 1; near 1, far 3.
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 3);
    // The default zeros cover the remaining entries. With aspect 2, (0, 0) is 1 / 2; (2, 2) is -(3
    // + 1) / (3 - 1) = -2; (2, 3) is -2 * 3 * 1 / (3 - 1) = -3.
    Matrix4x4 expected;
    expected(0, 0) = 0.5f;
    expected(1, 1) = 1.0f;
    expected(2, 2) = -2.0f;
    expected(2, 3) = -3.0f;
    expected(3, 2) = -1.0f;
    ExpectMatrixNear(expected, p, 1e-6f);
    // The camera looks along -z and w becomes -z. The near plane gives (2 - 3) / 1 = -1 and the
    // far plane (6 - 3) / 3 = 1.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -1}).z, -1.0f, 1e-6f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -3}).z, 1.0f, 1e-6f);
    EXPECT_TRUE(Near({0.5f, 1, -1}, p.MultiplyPoint({1, 1, -1})));
}

TEST(Matrix4x4Projection, OrthoEntriesAndDepthRange) {
    Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 3, 1, 5);
    // The scales are 2 / 4 on x and y and -2 / 4 on z. The offsets are -(3 - 1) / 4 = -0.5 on y
    // and -(5 + 1) / 4 = -1.5 on z; x is symmetric and needs none.
    Matrix4x4 expected = Matrix4x4::identity;
    expected(0, 0) = 0.5f;
    expected(1, 1) = 0.5f;
    expected(2, 2) = -0.5f;
    expected(1, 3) = -0.5f;
    expected(2, 3) = -1.5f;
    ExpectMatrixNear(expected, o, 1e-6f);
    EXPECT_TRUE(Near({-1, -1, -1}, o.MultiplyPoint({-2, -1, -1})));
    EXPECT_TRUE(Near({1, 1, 1}, o.MultiplyPoint({2, 3, -5})));
}

TEST(Matrix4x4Misc, IdentityEqualityLerpLookAt) {
    EXPECT_TRUE(Matrix4x4::identity.isIdentity());
    EXPECT_FALSE(Matrix4x4::zero.isIdentity());
    EXPECT_TRUE(Matrix4x4::TRS(Vector3::zero, Quaternion::identity, Vector3::one).isIdentity());
    EXPECT_TRUE(Matrix4x4::identity != Matrix4x4::Translate({0, 0, 1e-3f}));
    EXPECT_TRUE(Matrix4x4{} == Matrix4x4::zero);

    Matrix4x4 half = Matrix4x4::Lerp(Matrix4x4::zero, Matrix4x4::Scale({2, 4, 6}), 0.5f);
    EXPECT_EQ(half(1, 1), 2.0f);
    // Every entry is blended, the corner included, so the result is not an affine matrix.
    EXPECT_EQ(half(3, 3), 0.5f);
    // The factor is clamped to 1, so 4 gives the end matrix.
    EXPECT_EQ(Matrix4x4::Lerp(Matrix4x4::zero, Matrix4x4::identity, 4.0f)(0, 0), 1.0f);

    Matrix4x4 look = Matrix4x4::LookAt({1, 0, 0}, {1, 0, 5}, Vector3::up);
    EXPECT_TRUE(look.isIdentity() == false);
    // LookAt places an object and is not a view matrix: local forward lands one unit from the eye
    // towards the target.
    EXPECT_TRUE(Near({1, 0, 1}, look.MultiplyPoint3x4(Vector3::forward)));
    EXPECT_TRUE(Near(Vector3::right,
                     Matrix4x4::LookAt(Vector3::zero, {3, 0, 0}, Vector3::up).MultiplyVector(Vector3::forward)));
}

} // namespace
} // namespace engine
