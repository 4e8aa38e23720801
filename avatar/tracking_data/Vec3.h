#pragma once
// Plain interop records of the native tracking-device records: the
// components of an engine vector or rotation, copied both ways.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Kardel::Humanoid::Tracking {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    Vec2() = default;
    explicit Vec2(const engine::Vector2& v) : x(v.x), y(v.y) {}
    engine::Vector2 Vector2() const { return {x, y}; }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    Vec3() = default;
    explicit Vec3(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}
    engine::Vector3 Vector3() const { return {x, y, z}; }
};

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    Quat() = default;
    explicit Quat(const engine::Quaternion& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
    engine::Quaternion Quaternion() const { return {x, y, z, w}; }
};

} // namespace Kardel::Humanoid::Tracking
