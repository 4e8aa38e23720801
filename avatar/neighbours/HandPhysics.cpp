/*
 * Finds the hand physics components on an object, null when there is none, and picks a physics
 * mode from a body's gravity, static flag and mass.
 */
#include "avatar/neighbours/HandPhysics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace Kardel::Humanoid {

IBasicHandPhysics* IBasicHandPhysics::Find(engine::GameObject* obj) {
    return obj ? obj->GetComponent<IBasicHandPhysics>() : nullptr;
}

IAdvancedHandPhysics* IAdvancedHandPhysics::Find(engine::GameObject* obj) {
    return obj ? obj->GetComponent<IAdvancedHandPhysics>() : nullptr;
}

IAdvancedHandPhysics::PhysicsMode IAdvancedHandPhysics::DeterminePhysicsMode(engine::Rigidbody* rb,
                                                                             float kinematicMass) {
    if (!rb) return PhysicsMode::Kinematic;
    // A body on a static object weighs infinitely much.
    if (rb->useGravity() || rb->gameObject()->isStatic || rb->mass() > kinematicMass) return PhysicsMode::NonKinematic;
    // The mass limit is exclusive: with kinematicMass 1, a non-static body of exactly 1 without
    // gravity ends here.
    return PhysicsMode::HybridKinematic;
}

} // namespace Kardel::Humanoid
