/*
 * Stores the settings of the joint types and passes changes on to the physics world, which builds
 * the actual constraint. Awake adds the joint, setters that alter the constraint store their value
 * and then call Changed, and OnDestroy removes it. Forces are read back from the record the world
 * keeps, so they exist only while there is a constraint.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

VQ_DEFINE_TYPE(Joint)
VQ_DEFINE_TYPE(FixedJoint)
VQ_DEFINE_TYPE(CharacterJoint)
VQ_DEFINE_TYPE(ConfigurableJoint)

using detail::PhysicsWorld;

// The record is left out: it belongs to the original's constraint, and the copy is added to the
// world by its own Awake.
Joint::Joint(const Joint& o)
    : Component(o), connectedBody_(o.connectedBody_), anchor_(o.anchor_), axis_(o.axis_), breakForce_(o.breakForce_),
      breakTorque_(o.breakTorque_) {}

Joint::~Joint() = default;

void Joint::Register(TypeInfo& type) {
    // A joint acts on the body of its own object, so a Rigidbody is required there.
    type.Requires<Rigidbody>();
    type.Property("breakForce", &Joint::breakForce, &Joint::SetBreakForce);
    type.Property("breakTorque", &Joint::breakTorque, &Joint::SetBreakTorque);
    type.Property("anchor", &Joint::anchor, &Joint::SetAnchor);
    type.Property("axis", &Joint::axis, &Joint::SetAxis);
}

void Joint::Awake() { PhysicsWorld::Get().AddJoint(this); }

void Joint::OnDestroy() {
    if (auto* w = PhysicsWorld::Existing()) w->RemoveJoint(this);
}

void Joint::Changed() {
    if (auto* w = PhysicsWorld::Existing()) w->JointChanged(this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    Changed();
}

void Joint::SetAnchor(const Vector3& value) {
    anchor_ = value;
    Changed();
}

void Joint::SetAxis(const Vector3& value) {
    axis_ = value;
    Changed();
}

Vector3 Joint::currentForce() const {
    // Without a live constraint there is no feedback to read, and the answer is zero.
    if (!rec_ || !rec_->constraint) return Vector3::zero;
    return detail::FromBt(rec_->feedback.m_appliedForceBodyA);
}

Vector3 Joint::currentTorque() const {
    if (!rec_ || !rec_->constraint) return Vector3::zero;
    return detail::FromBt(rec_->AnchorTorque());
}

// ---- character joint ----

void CharacterJoint::Register(TypeInfo& type) {
    type.Property("swingAxis", &CharacterJoint::swingAxis, &CharacterJoint::SetSwingAxis);
}

void CharacterJoint::SetSwingAxis(const Vector3& value) {
    swingAxis_ = value;
    Changed();
}

// The ends may come in either order: (70, -20) is stored as low -20 and high 70.
void CharacterJoint::SetTwistLimits(float low, float high) {
    lowTwist_ = std::min(low, high);
    highTwist_ = std::max(low, high);
    Changed();
}

// Swing is a symmetric range, so only the size counts: -40 is stored as 40.
void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
    swing1_ = std::fabs(swing1);
    swing2_ = std::fabs(swing2);
    Changed();
}

// ---- configurable joint ----

void ConfigurableJoint::Register(TypeInfo& type) {
    type.Property("secondaryAxis", &ConfigurableJoint::secondaryAxis, &ConfigurableJoint::SetSecondaryAxis);
    // Plain fields, unlike the properties: writing one does not call Changed.
    type.Field("projectionDistance", &ConfigurableJoint::projectionDistance);
    type.Field("projectionAngle", &ConfigurableJoint::projectionAngle);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3& value) {
    secondaryAxis_ = value;
    Changed();
}

// The index must be 0 to 5: 0 to 2 are the linear x, y and z motions, 3 to 5 the angular ones, so
// 4 is angular y.
void ConfigurableJoint::SetMotion(int index, ConfigurableJointMotion m) {
    motion_[index] = m;
    Changed();
}

void ConfigurableJoint::SetLinearLimit(float metres) {
    linearLimit_ = std::fabs(metres);
    Changed();
}

// Sorted like the twist limits, so low never exceeds high.
void ConfigurableJoint::SetAngularXLimits(float low, float high) {
    lowAngularX_ = std::min(low, high);
    highAngularX_ = std::max(low, high);
    Changed();
}

void ConfigurableJoint::SetAngularYLimit(float degrees) {
    angularY_ = std::fabs(degrees);
    Changed();
}

void ConfigurableJoint::SetAngularZLimit(float degrees) {
    angularZ_ = std::fabs(degrees);
    Changed();
}

} // namespace engine
