/*
 * A collider shaped by a local centre and a size, one unit per axis by default; writes go through
 * setters because the physics world must hear of each change.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    VQ_TYPE(BoxCollider, Collider)

public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& other) = default;

    // Local to the object, scaled with it.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value);
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& value);

    static void Register(TypeInfo& type);

private:
    Vector3 center_;
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

} // namespace engine
