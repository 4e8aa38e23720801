/*
 * Ties a collider's enabled state to its membership of the physics world: enabling adds it,
 * disabling or destroying removes it, and shape edits are passed on while a world exists. The
 * world sets rec_, and bounds needs that record to answer.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

VQ_DEFINE_TYPE(Collider)

Collider::~Collider() = default;

void Collider::Register(TypeInfo& type) { type.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger); }

void Collider::OnEnable() { detail::PhysicsWorld::Get().AddCollider(this); }

void Collider::OnDisable() {
    // There may be no world left at this point, in which case there is nothing to leave.
    if (auto* w = detail::PhysicsWorld::Existing()) w->RemoveCollider(this);
}

void Collider::OnDestroy() {
    if (auto* w = detail::PhysicsWorld::Existing()) w->RemoveCollider(this);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (auto* w = detail::PhysicsWorld::Existing()) w->ColliderChanged(this);
}

Bounds Collider::bounds() const {
    if (!rec_ || !isActiveAndEnabled()) return Bounds();
    auto* w = detail::PhysicsWorld::Existing();
    if (!w) return Bounds();
    // Pending changes are applied first, so the box reflects edits made since the last step.
    w->SyncIfStale();
    btVector3 mn, mx;
    if (!rec_ || !w->BoundsOf(*rec_, mn, mx)) return Bounds(transform()->position(), Vector3::zero);
    Bounds b;
    b.SetMinMax(detail::FromBt(mn), detail::FromBt(mx));
    return b;
}

Rigidbody* Collider::attachedRigidbody() const {
    // The component cast remembers its answer per type: ground probes ask every frame.
    if (!gameObject() || detail::ComponentCast<CharacterController>(const_cast<Collider*>(this))) return nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

} // namespace engine
