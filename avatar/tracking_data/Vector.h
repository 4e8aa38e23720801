#pragma once
// The tracking layer's own value types, so that device code needs no engine
// values: a 3D vector and a quaternion with the engine's conventions exactly
// (left-handed, y up, z forward; r1 * r2 turns by r2 first). A value passes
// to and from the engine by copying its components.
namespace Kardel::Humanoid::Tracking {

struct Rotation;

struct Vector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector() = default;
    constexpr Vector(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static const Vector zero;
    static const Vector up;
    static const Vector forward;
    static const Vector right;
    static const Vector back;

    static float Magnitude(const Vector& a);
    static constexpr float SqrMagnitude(const Vector& a) { return a.x * a.x + a.y * a.y + a.z * a.z; }
    // Zero when the magnitude is not above 0.00001.
    static Vector Normalize(const Vector& v);
    static constexpr float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector Cross(const Vector& a, const Vector& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector& a, const Vector& b) { return Magnitude(a - b); }
    static constexpr Vector Scale(const Vector& a, const Vector& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

    friend constexpr Vector operator+(const Vector& a, const Vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector operator-(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector operator-(const Vector& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector operator*(float f, const Vector& a) { return {f * a.x, f * a.y, f * a.z}; }
    friend constexpr Vector operator*(const Vector& a, float f) { return {f * a.x, f * a.y, f * a.z}; }
    // Not guarded against zero.
    friend constexpr Vector operator/(const Vector& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
};

inline constexpr Vector Vector::zero{0, 0, 0};
inline constexpr Vector Vector::up{0, 1, 0};
inline constexpr Vector Vector::forward{0, 0, 1};
inline constexpr Vector Vector::right{1, 0, 0};
inline constexpr Vector Vector::back{0, 0, -1};

} // namespace Kardel::Humanoid::Tracking
