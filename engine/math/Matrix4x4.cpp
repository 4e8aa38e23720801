/*
 * Implements a 4x4 float matrix indexed as m[row][column] that multiplies column vectors, so
 * translation sits in column 3. Factories build transforms and projections, and the Multiply
 * functions apply them to points or directions. The determinant and the inverse share the 2x2
 * minors computed by Minors. Equality goes through Vector4, and isIdentity follows it.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/NumberFormat.h"

namespace engine {

// The index is not checked here or in the three accessors below, and must be 0 to 3.
Vector4 Matrix4x4::GetColumn(int i) const { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }
Vector4 Matrix4x4::GetRow(int i) const { return {m[i][0], m[i][1], m[i][2], m[i][3]}; }

void Matrix4x4::SetColumn(int i, const Vector4& v) {
    m[0][i] = v.x;
    m[1][i] = v.y;
    m[2][i] = v.z;
    m[3][i] = v.w;
}

void Matrix4x4::SetRow(int i, const Vector4& v) {
    m[i][0] = v.x;
    m[i][1] = v.y;
    m[i][2] = v.z;
    m[i][3] = v.w;
}

Vector3 Matrix4x4::GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }

// Uses only the y and z axis columns, so a mirrored x axis does not show in the result.
Quaternion Matrix4x4::rotation() const {
    Vector3 up{m[0][1], m[1][1], m[2][1]};
    Vector3 forward{m[0][2], m[1][2], m[2][2]};
    return Quaternion::LookRotation(forward, up);
}

// Each component is the length of an axis column, so the sign of a negative scale is lost: a scale
// of -2 reads back as 2.
Vector3 Matrix4x4::lossyScale() const {
    return {Vector3{m[0][0], m[1][0], m[2][0]}.magnitude(), Vector3{m[0][1], m[1][1], m[2][1]}.magnitude(),
            Vector3{m[0][2], m[1][2], m[2][2]}.magnitude()};
}

namespace {

// Cofactor expansion in double: 2x2 minors of float products are exact, which keeps exactly singular
// float matrices singular.
struct Minors {
    // The s minors come from rows 0 and 1, the c minors from rows 2 and 3. Indices 0 to 5 stand
    // for the column pairs 01, 02, 03, 12, 13, 23.
    double s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
    explicit Minors(const float (&a)[4][4]) {
        s0 = double(a[0][0]) * a[1][1] - double(a[1][0]) * a[0][1];
        s1 = double(a[0][0]) * a[1][2] - double(a[1][0]) * a[0][2];
        s2 = double(a[0][0]) * a[1][3] - double(a[1][0]) * a[0][3];
        s3 = double(a[0][1]) * a[1][2] - double(a[1][1]) * a[0][2];
        s4 = double(a[0][1]) * a[1][3] - double(a[1][1]) * a[0][3];
        s5 = double(a[0][2]) * a[1][3] - double(a[1][2]) * a[0][3];
        c5 = double(a[2][2]) * a[3][3] - double(a[3][2]) * a[2][3];
        c4 = double(a[2][1]) * a[3][3] - double(a[3][1]) * a[2][3];
        c3 = double(a[2][1]) * a[3][2] - double(a[3][1]) * a[2][2];
        c2 = double(a[2][0]) * a[3][3] - double(a[3][0]) * a[2][3];
        c1 = double(a[2][0]) * a[3][2] - double(a[3][0]) * a[2][2];
        c0 = double(a[2][0]) * a[3][1] - double(a[3][0]) * a[2][1];
    }
    // Each s minor is paired with the c minor of the other two columns, so the indices add up to
    // 5: s0 covers columns 0 and 1, c5 covers 2 and 3.
    double det() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

} // namespace

// Narrowed to float, so a tiny determinant can become 0 here although Inverse, which tests the
// double, still succeeds. Three scales of 1e-16 give about 1e-48, below the float range.
float Matrix4x4::determinant() const { return static_cast<float>(Minors(m).det()); }

bool Matrix4x4::isIdentity() const { return *this == identity; }

Matrix4x4 Matrix4x4::inverse() const { return Inverse(*this); }
Matrix4x4 Matrix4x4::transpose() const { return Transpose(*this); }

// Full projective transform: the bottom row yields w, and the result is divided by it. For an
// affine matrix w is 1 and MultiplyPoint3x4 gives the same point with less work.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector3 r = MultiplyPoint3x4(p);
    float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
    return r / w;
}

// Ignores the bottom row, so it does not suit projection matrices.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const { return MultiplyVector(p) + GetPosition(); }

// Uses the 3x3 part only: directions are rotated and scaled but not translated.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

std::string Matrix4x4::ToString() const {
    std::string s;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            s += NumberFormat::Fixed(m[r][c], 5);
            // Tabs separate columns and each row ends in a newline, the last one included.
            s += c < 3 ? '\t' : '\n';
        }
    }
    return s;
}

// Equals Translate * Rotate * Scale, so a point is scaled first, then rotated, then moved. With
// scale 2, no rotation and position (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        // Scaling the columns rather than the rows applies the scale in local axes, before the
        // rotation.
        r.m[row][0] *= scale.x;
        r.m[row][1] *= scale.y;
        r.m[row][2] *= scale.z;
    }
    r.m[0][3] = position.x;
    r.m[1][3] = position.y;
    r.m[2][3] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 r = identity;
    r.m[0][3] = v.x;
    r.m[1][3] = v.y;
    r.m[2][3] = v.z;
    return r;
}

// Expects a unit quaternion, since nothing is normalized here. A quarter turn about z has z = w =
// 0.7071, so zz and wz are both 1: m[0][0] is 0, m[1][0] is 1, and the x axis turns onto y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    // Elements not assigned below keep their default values, and the result counts on those being
    // zero. Scale and Perspective depend on the same.
    Matrix4x4 r;
    r.m[0][0] = 1.0f - (yy + zz);
    r.m[0][1] = xy - wz;
    r.m[0][2] = xz + wy;
    r.m[1][0] = xy + wz;
    r.m[1][1] = 1.0f - (xx + zz);
    r.m[1][2] = yz - wx;
    r.m[2][0] = xz - wy;
    r.m[2][1] = yz + wx;
    r.m[2][2] = 1.0f - (xx + yy);
    r.m[3][3] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    Matrix4x4 r;
    r.m[0][0] = v.x;
    r.m[1][1] = v.y;
    r.m[2][2] = v.z;
    r.m[3][3] = 1.0f;
    return r;
}

// Maps the box to [-1, 1] on each axis, looking down -z: z = -zNear goes to -1 and z = -zFar to 1.
// Opposite planes must differ, or the divisions have a zero denominator.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity;
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    r.m[2][2] = -2.0f / (zFar - zNear);
    r.m[0][3] = -(right + left) / (right - left);
    r.m[1][3] = -(top + bottom) / (top - bottom);
    r.m[2][3] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // The angle is the full vertical field of view, hence the half: 90 degrees gives a cotangent
    // of 1. Width follows from aspect.
    float cot = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 r;
    r.m[0][0] = cot / aspect;
    r.m[1][1] = cot;
    r.m[2][2] = (zFar + zNear) / depth;
    r.m[2][3] = 2.0f * zFar * zNear / depth;
    // Puts -z into w, so the divide in MultiplyPoint shrinks distant points. At z = -zNear the
    // depth row gives -zNear and w is zNear, hence -1.
    r.m[3][2] = -1.0f;
    return r;
}

// Gives the pose of an object at from facing to, not a view matrix. A view transform needs the
// inverse of this.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& a) {
    Minors n(a.m);
    double det = n.det();
    // A singular or non-finite matrix yields the zero matrix instead of an error, so callers that
    // may pass one must check the result.
    if (det == 0.0 || !std::isfinite(det)) return zero;
    double inv = 1.0 / det;
    const float(&x)[4][4] = a.m;
    double r[4][4];
    // Fills the adjugate, the transposed cofactors, reusing the minors. Result columns 0 and 1 use
    // the c minors, columns 2 and 3 the s minors. For scale (2, 4, 5), c5 is 5 and r[0][0] is 20;
    // divided by the determinant 40 that is 0.5.
    r[0][0] = x[1][1] * n.c5 - x[1][2] * n.c4 + x[1][3] * n.c3;
    r[0][1] = -x[0][1] * n.c5 + x[0][2] * n.c4 - x[0][3] * n.c3;
    r[0][2] = x[3][1] * n.s5 - x[3][2] * n.s4 + x[3][3] * n.s3;
    r[0][3] = -x[2][1] * n.s5 + x[2][2] * n.s4 - x[2][3] * n.s3;
    r[1][0] = -x[1][0] * n.c5 + x[1][2] * n.c2 - x[1][3] * n.c1;
    r[1][1] = x[0][0] * n.c5 - x[0][2] * n.c2 + x[0][3] * n.c1;
    r[1][2] = -x[3][0] * n.s5 + x[3][2] * n.s2 - x[3][3] * n.s1;
    r[1][3] = x[2][0] * n.s5 - x[2][2] * n.s2 + x[2][3] * n.s1;
    r[2][0] = x[1][0] * n.c4 - x[1][1] * n.c2 + x[1][3] * n.c0;
    r[2][1] = -x[0][0] * n.c4 + x[0][1] * n.c2 - x[0][3] * n.c0;
    r[2][2] = x[3][0] * n.s4 - x[3][1] * n.s2 + x[3][3] * n.s0;
    r[2][3] = -x[2][0] * n.s4 + x[2][1] * n.s2 - x[2][3] * n.s0;
    r[3][0] = -x[1][0] * n.c3 + x[1][1] * n.c1 - x[1][2] * n.c0;
    r[3][1] = x[0][0] * n.c3 - x[0][1] * n.c1 + x[0][2] * n.c0;
    r[3][2] = -x[3][0] * n.s3 + x[3][1] * n.s1 - x[3][2] * n.s0;
    r[3][3] = x[2][0] * n.s3 - x[2][1] * n.s1 + x[2][2] * n.s0;
    Matrix4x4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(r[i][j] * inv);
    return out;
}

Matrix4x4 Matrix4x4::Transpose(const Matrix4x4& a) {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[j][i];
    return r;
}

// Blends element by element, which does not keep rotations rigid: halfway between identity and a
// half turn about z, the x and y axes collapse to zero.
Matrix4x4 Matrix4x4::Lerp(const Matrix4x4& a, const Matrix4x4& b, float t) {
    t = Mathf::Clamp01(t);
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[i][j] + (b.m[i][j] - a.m[i][j]) * t;
    return r;
}

// In (a * b) * v, b acts first. The product is built in a separate matrix, so m = m * n reads only
// old values.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {Vector4::Dot(a.GetRow(0), v), Vector4::Dot(a.GetRow(1), v), Vector4::Dot(a.GetRow(2), v),
            Vector4::Dot(a.GetRow(3), v)};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i)
        if (a.GetColumn(i) != b.GetColumn(i)) return false;
    return true;
}

bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

} // namespace engine
