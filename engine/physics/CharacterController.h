#pragma once
// An upright capsule moved by Move, which slides along what it meets, climbs
// steps up to stepOffset and walkable slopes up to slopeLimit. It is not
// pushed by anything; dynamic bodies bump into it and it enters triggers.
#include "engine/physics/Collider.h"

namespace engine {

enum CollisionFlags : int { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

class CharacterController : public Collider {
    VQ_TYPE(CharacterController, Collider)

public:
    CharacterController() = default;
    CharacterController(const CharacterController& other);

    // Moves by motion (metres, world) and reports what it touched.
    int Move(const Vector3& motion);

    bool isGrounded() const { return (collisionFlags_ & kCollidedBelow) != 0; }
    int collisionFlags() const { return collisionFlags_; }
    // Of the last Move, metres per second.
    const Vector3& velocity() const { return velocity_; }

    float radius() const { return radius_; }
    void SetRadius(float value);
    float height() const { return height_; }
    void SetHeight(float value);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value);
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float value);
    float slopeLimit() const { return slopeLimit_; } // degrees
    void SetSlopeLimit(float degrees);
    // The capsule keeps this gap to what it touches.
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float value);
    float minMoveDistance = 0.001f;
    // Off: bodies pass through the capsule; Move still collides.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool value);

    static void Register(TypeInfo& type);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Vector3 center_;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.08f;
    bool detectCollisions_ = true;
    int collisionFlags_ = kCollidedNone;
    Vector3 velocity_;
};

} // namespace engine
