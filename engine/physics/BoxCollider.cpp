/*
 * Keeps the box's local centre and size; each setter stores its value first and then reports a
 * shape change to the physics world.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

VQ_DEFINE_TYPE(BoxCollider)

void BoxCollider::Register(TypeInfo& type) {
    type.Property("center", &BoxCollider::center, &BoxCollider::SetCenter);
    type.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void BoxCollider::SetCenter(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
    size_ = value;
    ShapeChanged();
}

} // namespace engine
