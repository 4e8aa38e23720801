/*
 * Stores a sphere's centre and radius, reporting each write through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

VQ_DEFINE_TYPE(SphereCollider)

void SphereCollider::Register(TypeInfo& type) {
    // Bound to the setter, not the field, so property writes report too.
    type.Property("center", &SphereCollider::center, &SphereCollider::SetCenter);
    type.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetCenter(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    radius_ = value;
    // Runs even when the radius is unchanged.
    ShapeChanged();
}

} // namespace engine
