/*
 * Holds the capsule's dimensions and axis; each accepted write ends in ShapeChanged, so the
 * physics world learns that the shape it holds is stale.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Debug.h"

namespace engine {

VQ_DEFINE_TYPE(CapsuleCollider)

void CapsuleCollider::Register(TypeInfo& type) {
    type.Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter);
    type.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
    type.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
    type.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

void CapsuleCollider::SetCenter(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    radius_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height_ = value;
    ShapeChanged();
}

// A bad axis is refused before anything is stored: SetDirection(3) on a default capsule logs an
// error, keeps direction 1 (y) and reports no shape change.
void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Debug::LogError("CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(axis));
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

} // namespace engine
