#pragma once
// Makes the body on its object follow a target: kinematically (moved straight
// to the target each physics step, pushing what it meets) or physically
// (pushed by a force and turned by a torque, so it stops at obstacles). A
// light follower moves kinematically, with its colliders as triggers, until
// it touches something solid, then physically until the contact is over;
// heavy, jointed or falling bodies follow physically. Without a body of its
// own, inside a mechanism, it moves the nearest body above it as far as that
// body's KinematicLimitations allow.
#include <vector>

#include "avatar/neighbours/InteractionParts.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
} // namespace engine

namespace Kardel {

class HybridPhysics : public engine::Behaviour, public IHybridPhysics {
    VQ_TYPE(HybridPhysics, engine::Behaviour)

public:
    enum class PhysicsMode { Kinematic = 0, NonKinematic = 1, HybridKinematic = 2 };

    static void Register(engine::TypeInfo& type);

    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Rigidbody> thisRigidbody;
    std::vector<engine::Collider*> colliders;
    PhysicsMode mode = PhysicsMode::HybridKinematic;
    // One limit for every follower, socket and hand.
    static float kinematicMass;
    float strength = 100.0f;
    bool colliding = false;
    bool hasCollided = false;
    engine::Vector3 force;
    engine::Vector3 torque;
    static constexpr float damping = 30.0f;
    float lastDistanceTime = 0.0f;
    engine::Vector3 lastDistanceToTarget;
    float lastAngleTime = 0.0f;
    float lastAngle = 0.0f;

    void Awake() override;
    void FixedUpdate() override;
    virtual void UpdateWithoutRigidbody();
    virtual void UpdateRigidbody();
    virtual void UpdateKinematicRigidbody();
    virtual void UpdateNonKinematicRigidbody();
    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    virtual engine::Vector3 CalculateForce();
    virtual void ApplyForceAtPosition(const engine::Vector3& force, const engine::Vector3& position);
    virtual void ControlNonKinematicRotation();
    virtual engine::Vector3 CalculateTorque();
    virtual void ApplyTorqueAtPosition(const engine::Vector3& torque, const engine::Vector3& position);
    void UnsetCollidersToTrigger() override;

    void SetNonKinematic() override;
    void SetHybridKinematic() override;
    void SetKinematic();
    void SetCollidersToTrigger() override;
    void DeterminePhysicsMode();

    // Infinite for a body on a static object or with a joint on its object; 0 without a body.
    static float CalculateTotalMass(engine::Rigidbody* rigidbody);
    // The solid colliders of the body (or of none) become triggers; those switched, once each.
    static std::vector<engine::Collider*> SetCollidersToTrigger(engine::Rigidbody* rigidbody,
                                                                const std::vector<engine::Collider*>& colliders);
    static void UnsetCollidersToTrigger(const std::vector<engine::Collider*>& colliders);
    static std::vector<engine::Collider*> SetKinematic(engine::Rigidbody* rigidbody,
                                                       const std::vector<engine::Collider*>& colliders);
    static void SetNonKinematic(engine::Rigidbody* rigidbody, const std::vector<engine::Collider*>& colliders);
    static engine::Vector3 Vector3OrthoNormalize(const engine::Vector3& a, const engine::Vector3& b);

private:
    bool HasJoint() const;
};

// A follower whose target carries a tracker of its own.
class TrackedRigidbody : public HybridPhysics {
    VQ_TYPE(TrackedRigidbody, HybridPhysics)
};

} // namespace Kardel
