/*
 * Forwards the pawn hands' requests to factories that the interaction layer installs. One shared
 * set serves every caller, and each forwarding call checks its own factory first, answering null
 * or false when it is empty. FindHybridPhysics needs no factory, as it searches the object's
 * components directly.
 */
#include "avatar/neighbours/InteractionParts.h"

#include "engine/core/GameObject.h"

namespace Kardel {

namespace {
InteractionParts& Parts() {
    // Built on first use, so Install works even when called during static initialisation.
    static InteractionParts parts;
    return parts;
}
} // namespace

engine::Vector3 IHandle::worldPosition() { return component()->transform()->position(); }
engine::Quaternion IHandle::worldRotation() { return component()->transform()->rotation(); }

// Replaces the whole set: a factory left empty in the new one is gone, even if an earlier set had
// it.
void InteractionParts::Install(InteractionParts parts) { Parts() = std::move(parts); }
const InteractionParts& InteractionParts::installed() { return Parts(); }

ISocket* InteractionParts::AddControllerSocket(engine::GameObject* socketObject, Pawn::PawnHand* hand) {
    return Parts().addControllerSocket ? Parts().addControllerSocket(socketObject, hand) : nullptr;
}

IHybridPhysics* InteractionParts::AddControllerPhysics(Pawn::PawnHand* hand) {
    return Parts().addControllerPhysics ? Parts().addControllerPhysics(hand) : nullptr;
}

IHandle* InteractionParts::GetClosestHandle(engine::Transform* transform, const engine::Vector3& point) {
    return Parts().getClosestHandle && transform ? Parts().getClosestHandle(transform, point) : nullptr;
}

bool InteractionParts::ParentRigidbody(engine::Rigidbody* parent, engine::Rigidbody* child) {
    return Parts().parentRigidbody ? Parts().parentRigidbody(parent, child) : false;
}

engine::Rigidbody* InteractionParts::EnableRigidbody(engine::Transform* transform) {
    return Parts().enableRigidbody ? Parts().enableRigidbody(transform) : nullptr;
}

IHybridPhysics* InteractionParts::FindHybridPhysics(engine::GameObject* obj) {
    if (!obj) return nullptr;
    for (engine::Component* c : obj->GetComponents())
        if (auto* p = dynamic_cast<IHybridPhysics*>(c)) return p;
    return nullptr;
}

} // namespace Kardel
