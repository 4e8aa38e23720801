#pragma once
// The hand physics of an avatar with physics: the basic drive plus the
// physics modes. In HybridKinematic (the default) the hand moves
// kinematically with its colliders as triggers until it touches something
// solid or another hand, then physically until the touch is over; a hand
// pulled more than 0.05 m off its arm goes back to kinematic. VelocityUpdate
// drives the body by velocity instead of force. Contacts are forwarded to a
// held object with a body, and strong forces vibrate the hand when the avatar
// has haptics.
#include "avatar/neighbours/HandPhysics.h"
#include "avatar/targets/Target.h"
#include "interaction/physics/BasicHandPhysics.h"

namespace Kardel::Humanoid {

class AdvancedHandPhysics : public BasicHandPhysics, public IAdvancedHandPhysics {
    VQ_TYPE(AdvancedHandPhysics, BasicHandPhysics)

public:
    using ColliderList = Target::ColliderList;

    static void Register(engine::TypeInfo& type);

    PhysicsMode mode_ = PhysicsMode::HybridKinematic;
    bool colliding = false;   // a contact was reported since the previous physics step
    bool hasCollided = false; // a touch is under way
    engine::Vector3 contactPoint;
    engine::Vector3 force;
    engine::Vector3 torque;
    static constexpr float MaxVelocityChange = 10.0f;
    static constexpr float MaxAngularVelocityChange = 20.0f;
    static constexpr float VelocityMagic = 6000.0f;
    static constexpr float AngularVelocityMagic = 50.0f;
    static constexpr float ExpectedDeltaTime = 0.0111f;
    // How far the hand bone may be beyond the forearm's length before it is let off the arm, metres.
    static constexpr float kArmSlack = 0.05f;
    static constexpr float kMaxAngularVelocity = 20.0f; // radians per second
    engine::Vector3 boneVelocity;
    engine::Vector3 lastPosition;

    // ---- IAdvancedHandPhysics ----
    PhysicsMode mode() const override { return mode_; }
    void SetMode(PhysicsMode mode) override { mode_ = mode; }

    void Initialize() override;
    void FixedUpdate() override;
    void ManualFixedUpdate(HandTarget* handTarget) override;
    void UpdateNonKinematicRigidbody() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    virtual void UpdateRigidbodyVelocity();
    void OnCollisionStay(const engine::Collision& collision) override;

    void UpdateRigidbody();
    void UpdateKinematicRigidbody();
    // As UpdateRigidbody, with KinematicLimitations for the mechanism, the
    // correction turned before the object's rotation, physical only in
    // NonKinematic, and no velocity drive.
    void UpdateRigidbody2();
    // Does nothing.
    void ProcessFirstCollision(engine::Rigidbody* rigidbody, engine::Collider* otherCollider);

    // Non-kinematic, with every collider in the hand target's list solid again.
    void SetNonKinematic();
    // Kinematic, with this body's solid colliders as triggers, each listed once in the hand target's list.
    void SetKinematic();
    void DeterminePhysicsMode(float kinematicMass);

    // Nothing without a body or for a static object.
    static void SetNonKinematic(engine::Rigidbody* rigidbody, const ColliderList& colliders);
    // The colliders switched to triggers; none without a body or for a static object.
    static ColliderList SetKinematic(engine::Rigidbody* rigidbody);
    static PhysicsMode DeterminePhysicsMode(engine::Rigidbody* rigidbody, float kinematicMass);
    // Infinite on a static object, 0 without a body; joints do not count.
    static float CalculateTotalMass(engine::Rigidbody* rigidbody);

protected:
    // The overlap with a solid collider ended because this hand's colliders
    // turned solid on touching it; the touch goes on as a contact.
    bool TouchGoesOn(engine::Collider* other) const override;

private:
    bool HasJoint() const;
    // The hand body kinematic again, its switched colliders kept in the hand target's list.
    void ToKinematic();
    void ForwardContact(const engine::Collision& collision, bool begin);
    void UpdateMechanism(bool limitationsOnly);
};

} // namespace Kardel::Humanoid
