#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    VQ_TYPE(SphereCollider, Collider)

public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider& other) = default;

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value);
    // Scaled by the largest axis of the object's scale.
    float radius() const { return radius_; }
    void SetRadius(float value);

    static void Register(TypeInfo& type);

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

} // namespace engine
