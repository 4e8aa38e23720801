/*
 * Small helpers on engine types for the distance from a ray, turning a rotation's axis, and
 * converting rotations between parent and world space.
 */
#include "avatar/tracking_data/Rotations.h"

namespace Kardel::Humanoid::Tracking {

float Vectors::DistanceToRay(const engine::Ray& ray, const engine::Vector3& point) {
    // Equals the distance only for a unit direction, and measures to the endless line, so points
    // behind the origin count too.
    return engine::Vector3::Cross(ray.direction, point - ray.origin).magnitude();
}

engine::Quaternion Rotations::Rotate(const engine::Quaternion& rotation1, const engine::Quaternion& rotation2) {
    float angle = 0.0f;
    engine::Vector3 axis;
    rotation1.ToAngleAxis(angle, axis);
    // Keeps the angle and turns only the axis by rotation2.
    return engine::Quaternion::AngleAxis(angle, rotation2 * axis);
}

engine::Quaternion Transforms::TransformRotation(const engine::Transform* transform,
                                                 const engine::Quaternion& localRotation) {
    // Without a parent, local and world rotation coincide.
    if (!transform || !transform->parent()) return localRotation;
    return transform->parent()->rotation() * localRotation;
}

engine::Quaternion Transforms::InverseTransformRotation(const engine::Transform* transform,
                                                        const engine::Quaternion& rotation) {
    if (!transform || !transform->parent()) return rotation;
    return engine::Quaternion::Inverse(transform->parent()->rotation()) * rotation;
}

} // namespace Kardel::Humanoid::Tracking
