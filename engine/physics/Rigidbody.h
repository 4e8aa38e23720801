#pragma once
// A simulated body. Its colliders are those on its object and on descendants
// without a body of their own. Dynamic bodies write their pose back to the
// transform after each step; kinematic ones follow the transform (or
// MovePosition / MoveRotation) and push dynamic bodies out of the way.
#include "engine/core/Component.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace detail {
struct BodyRec;
class PhysicsWorld;
} // namespace detail

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Flags, in world axes.
enum RigidbodyConstraints : int {
    kConstraintsNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

class Rigidbody : public Component {
    VQ_TYPE(Rigidbody, Component)

public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kilograms); // clamped to at least 1e-7
    float drag() const { return drag_; }
    void SetDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation value) { interpolation_ = value; } // poses are not interpolated
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode value);
    int constraints() const { return constraints_; }
    void SetConstraints(int flags);

    // Local to the object. Automatic (volume-weighted middle of the solid
    // colliders) until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    Vector3 velocity() const; // m/s, of the centre of mass
    void SetVelocity(const Vector3& value);
    Vector3 angularVelocity() const; // rad/s
    void SetAngularVelocity(const Vector3& value);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // The body's pose (the object's, for a body that has been stepped).
    // Setting it moves the transform at once.
    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);

    // Kinematic: reach this pose during the next step, pushing what is in the
    // way. Dynamic: teleport at the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);

    // Sweeps the body's solid colliders along direction; the nearest hit of
    // something that is not part of the body. Colliders already touched at
    // the start are skipped.
    bool SweepTest(const Vector3& direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                   QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    void WakeUp();
    bool IsSleeping() const;

    static void Register(TypeInfo& type);

    void Awake() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsWorld;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    int constraints_ = kConstraintsNone;
    float maxAngularVelocity_ = 7.0f;
    bool customCenterOfMass_ = false;
    Vector3 centerOfMass_;
    // Set before the body exists (copies, or before Awake); applied when made.
    Vector3 initialVelocity_;
    Vector3 initialAngularVelocity_;
    detail::BodyRec* rec_ = nullptr; // owned by the physics world
};

} // namespace engine
