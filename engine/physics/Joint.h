#pragma once
// Base of the joints. A joint ties its object's Rigidbody to the connected
// body, or to the world when there is none, in the pose they have when the
// joint is first stepped (or reconnected). The object's joints are its
// GetComponents<Joint>(); the body they need cannot be removed while they are
// there. A joint whose force or torque exceeds its break limit is broken: its
// object gets the message "OnJointBreak" (the break force, float) and the
// joint is destroyed at the end of the frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;

namespace detail {
struct JointRec;
class PhysicsWorld;
} // namespace detail

class Joint : public Component {
    VQ_TYPE(Joint, Component)

public:
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    // Local to the joint's object (scaled with it).
    const Vector3& anchor() const { return anchor_; }
    void SetAnchor(const Vector3& value);
    // The joint's primary axis, local to the object.
    const Vector3& axis() const { return axis_; }
    void SetAxis(const Vector3& value);
    // Newtons and newton-metres; infinite by default.
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float value) { breakForce_ = value; }
    float breakTorque() const { return breakTorque_; }
    void SetBreakTorque(float value) { breakTorque_ = value; }

    bool isBroken() const { return broken_; }
    // On the joint's body at the anchor, over the last step, in world axes;
    // zero while the joint is not simulated.
    Vector3 currentForce() const;
    Vector3 currentTorque() const;

    static void Register(TypeInfo& type);

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const ObjectRemap& remap) override { remap(connectedBody_); }

protected:
    Joint() = default;
    Joint(const Joint& other);
    // Settings changed: the constraint is rebuilt before the next step.
    void Changed();

private:
    friend class detail::PhysicsWorld;
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 axis_{1.0f, 0.0f, 0.0f};
    float breakForce_ = Mathf::Infinity;
    float breakTorque_ = Mathf::Infinity;
    bool broken_ = false;
    detail::JointRec* rec_ = nullptr; // owned by the physics world
};

} // namespace engine
