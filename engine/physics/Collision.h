#pragma once
// What a contact callback receives. Built for one receiving side: "this" is
// the receiver's collider, "other" the one it touched.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;           // world, midway between the two surfaces
    Vector3 normal;          // world, from the other collider towards this one
    float separation = 0.0f; // negative while the shapes interpenetrate
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

class Collision {
public:
    Collider* collider = nullptr;   // the other collider (null once destroyed)
    Rigidbody* rigidbody = nullptr; // the other collider's body, if any
    // The other body's object when there is one, else the other collider's.
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
    // Other's velocity minus this one's, sampled before the step that made the
    // contact (a ball falling on the floor sees an upward relative velocity).
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts; // empty on exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Index 0 when out of range; a default point when there is none.
    ContactPoint GetContact(int index) const;
};

} // namespace engine
