#pragma once
// The hand-physics components of the interaction library as the hand target
// drives them. They sit on the hand bone and are added there by their
// registered type names, "BasicHandPhysics" and "AdvancedHandPhysics" (the
// advanced one derives from the basic one); without the library neither
// name is registered and a hand has no hand physics.
namespace engine {
class Component;
class GameObject;
class Rigidbody;
} // namespace engine

namespace Kardel::Humanoid {

class HandTarget;

class IBasicHandPhysics {
public:
    static constexpr const char* kTypeName = "BasicHandPhysics";

    virtual ~IBasicHandPhysics() = default;
    virtual engine::Component* component() = 0;
    virtual HandTarget* handTarget() const = 0;
    virtual void SetHandTarget(HandTarget* handTarget) = 0;
    // The hand-physics work of one physics step for that hand.
    virtual void ManualFixedUpdate(HandTarget* handTarget) = 0;

    // The basic or advanced component on the object, or none.
    static IBasicHandPhysics* Find(engine::GameObject* obj);
};

// A virtual base, so the advanced component can derive from the basic one.
class IAdvancedHandPhysics : public virtual IBasicHandPhysics {
public:
    static constexpr const char* kTypeName = "AdvancedHandPhysics";
    enum class PhysicsMode {
        Kinematic = 0,
        NonKinematic = 1,
        HybridKinematic = 2,
        NonKinematicVelocity = 3,
        VelocityUpdate = 4
    };

    virtual PhysicsMode mode() const = 0;
    virtual void SetMode(PhysicsMode mode) = 0;

    // Kinematic without a body; NonKinematic when it uses gravity or its
    // total mass is above kinematicMass; otherwise HybridKinematic.
    static PhysicsMode DeterminePhysicsMode(engine::Rigidbody* rigidbody, float kinematicMass);
    static IAdvancedHandPhysics* Find(engine::GameObject* obj);
};

} // namespace Kardel::Humanoid
