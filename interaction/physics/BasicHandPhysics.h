#pragma once
// The hand physics of an avatar hand, on its hand bone beside the hand body.
// A physical hand body is pushed toward the hand target by force and turned
// by torque, so a hand stops at tables and walls; a kinematic one rides on
// the bone the arm solver places. Its contacts and trigger overlaps become
// touches and grab checks for hand interaction, and hand-trigger events for
// the objects overlapped.
#include <vector>

#include "avatar/neighbours/HandPhysics.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace Kardel::Humanoid {

class BasicHandPhysics : public engine::Behaviour, public virtual IBasicHandPhysics {
    VQ_TYPE(BasicHandPhysics, engine::Behaviour)

public:
    static void Register(engine::TypeInfo& type);

    engine::Ref<engine::Rigidbody> handRigidbody;
    // Colliders in trigger overlap during the current physics step (duplicates allowed), and the step before.
    std::vector<engine::Ref<engine::Collider>> currentTriggers;
    std::vector<engine::Ref<engine::Collider>> lastTriggers;
    static constexpr float damping = 12.0f;
    float lastDistanceTime = 0.0f;
    engine::Vector3 lastDistanceToTarget;

    // ---- IBasicHandPhysics ----
    engine::Component* component() override { return this; }
    HandTarget* handTarget() const override;
    void SetHandTarget(HandTarget* handTarget) override;
    void ManualFixedUpdate(HandTarget* handTarget) override;

    void Start() override;
    virtual void Initialize();
    void FixedUpdate() override;
    void Update() override;
    virtual void UpdateNonKinematicRigidbody();
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // (Hand target position − hand body position) × strength, plus the damper.
    engine::Vector3 CalculateForce();
    // Toward the hand bone's target rotation; no damping term.
    engine::Vector3 CalculateTorque();
    // Forces that are not finite are not applied.
    void ApplyForceAtPosition(const engine::Vector3& force, const engine::Vector3& position);
    void ApplyForce(const engine::Vector3& force);
    // As a couple of two forces one metre either side of the position, on the hand body.
    void ApplyTorqueAtPosition(const engine::Vector3& torque, const engine::Vector3& position);
    void ApplyTorque(const engine::Vector3& torque);
    static engine::Vector3 Vector3OrthoNormalize(const engine::Vector3& a, const engine::Vector3& b);

    // The object a collider stands for: its body's object, else its own.
    static engine::GameObject* ObjectOf(engine::Collider* collider);
    static engine::GameObject* ObjectOf(const engine::Collision& collision);

protected:
    // The basic drive: torque at the palm, then force at the palm; both returned.
    void DriveTowardTarget(engine::Vector3& torque, engine::Vector3& force);
    engine::Transform* handBone() const;
    engine::Transform* boneTarget() const;

    // A trigger overlap that ended without ending the touch; none for the basic form.
    virtual bool TouchGoesOn(engine::Collider* other) const;

    engine::Ref<HandTarget> handTarget_;

private:
    void SendTriggerEvent(engine::Collider* collider, bool enter);

    // Told "enter" and not yet "exit", so each overlap gives one of each
    // whatever the number of physics steps in a frame.
    std::vector<engine::Ref<engine::Collider>> entered_;
};

} // namespace Kardel::Humanoid
