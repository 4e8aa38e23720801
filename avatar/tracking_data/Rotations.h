#pragma once
// Static helpers of the tracking layer on engine vectors, rotations and transforms.
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"

namespace Kardel::Humanoid::Tracking {

struct Vectors {
    // |Cross(direction, point - origin)|: the distance from the ray's line for a unit direction.
    static float DistanceToRay(const engine::Ray& ray, const engine::Vector3& point);
};

struct Rotations {
    // rotation1's angle about its axis turned by rotation2 (= r2 * r1 * r2^-1).
    static engine::Quaternion Rotate(const engine::Quaternion& rotation1, const engine::Quaternion& rotation2);
};

struct Transforms {
    // A rotation in the transform's parent space to world space, and back.
    static engine::Quaternion TransformRotation(const engine::Transform* transform,
                                                const engine::Quaternion& localRotation);
    static engine::Quaternion InverseTransformRotation(const engine::Transform* transform,
                                                       const engine::Quaternion& rotation);
};

// Axis lines for the development views; debug drawing is off in this build.
struct Monitor {
    static void DrawAxis(const engine::Vector3&, const engine::Quaternion&) {}
    static void DrawAxis(const engine::Transform*) {}
    static void DrawAxisYZ(const engine::Vector3&, const engine::Quaternion&) {}
};

} // namespace Kardel::Humanoid::Tracking
