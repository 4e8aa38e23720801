#pragma once
// Base of every collider. A collider belongs to the first Rigidbody on its
// object or above it (the body is then a compound of all such colliders);
// without one it is static. Colliders have no frame callbacks, only the
// enabled flag: a disabled collider is out of the simulation and the queries.
#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"

namespace engine {

class Rigidbody;

namespace detail {
struct ColliderRec;
class PhysicsWorld;
} // namespace detail

class Collider : public Behaviour {
    VQ_TYPE(Collider, Behaviour)

public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    // World-space box around the collider; zero while disabled or inactive.
    Bounds bounds() const;
    Rigidbody* attachedRigidbody() const;

    static void Register(TypeInfo& type);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider() : Behaviour(false) {}
    Collider(const Collider& other) : Behaviour(other), isTrigger_(other.isTrigger_) {}
    // Size or shape changed: rebuilt before the next step or query.
    void ShapeChanged();
    detail::ColliderRec* rec() const { return rec_; }

private:
    friend class detail::PhysicsWorld;
    bool isTrigger_ = false;
    detail::ColliderRec* rec_ = nullptr; // owned by the physics world
};

} // namespace engine
