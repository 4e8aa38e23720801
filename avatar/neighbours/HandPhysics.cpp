#include "avatar/neighbours/HandPhysics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace Kardel::Humanoid {

IBasicHandPhysics* IBasicHandPhysics::Find(engine::GameObject* obj) {
    if (!obj) return nullptr;
    for (engine::Component* c : obj->GetComponents())
        if (auto* p = dynamic_cast<IBasicHandPhysics*>(c)) return p;
    return nullptr;
}

IAdvancedHandPhysics* IAdvancedHandPhysics::Find(engine::GameObject* obj) {
    if (!obj) return nullptr;
    for (engine::Component* c : obj->GetComponents())
        if (auto* p = dynamic_cast<IAdvancedHandPhysics*>(c)) return p;
    return nullptr;
}

IAdvancedHandPhysics::PhysicsMode IAdvancedHandPhysics::DeterminePhysicsMode(engine::Rigidbody* rb,
                                                                             float kinematicMass) {
    if (!rb) return PhysicsMode::Kinematic;
    if (rb->useGravity() || rb->mass() > kinematicMass) return PhysicsMode::NonKinematic;
    return PhysicsMode::HybridKinematic;
}

} // namespace Kardel::Humanoid
