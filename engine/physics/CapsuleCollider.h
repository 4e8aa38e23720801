#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    VQ_TYPE(CapsuleCollider, Collider)

public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider& other) = default;

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value);
    float radius() const { return radius_; }
    void SetRadius(float value);
    // End to end, caps included; never less than twice the radius.
    float height() const { return height_; }
    void SetHeight(float value);
    // Local axis of the capsule: 0 x, 1 y, 2 z.
    int direction() const { return direction_; }
    void SetDirection(int axis);

    static void Register(TypeInfo& type);

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
