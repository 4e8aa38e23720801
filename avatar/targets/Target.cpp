/*
 * Turns solid colliders into triggers and back. SetColliderToTrigger returns just the colliders it
 * changed, and that list, handed to UnsetColliderToTrigger, makes them solid again while colliders
 * that were triggers beforehand stay triggers.
 */
#include "avatar/targets/Target.h"

#include <algorithm>

namespace Kardel {

VQ_DEFINE_TYPE(Target)

Target::ColliderList Target::SetColliderToTrigger(engine::GameObject* obj) {
    ColliderList changed;
    if (!obj) return changed;
    if (auto* rb = obj->GetComponent<engine::Rigidbody>()) return SetColliderToTrigger(rb);
    for (auto* c : obj->GetComponentsInChildren<engine::Collider>())
        if (!c->isTrigger()) {
            c->SetIsTrigger(true);
            changed.emplace_back(c);
        }
    return changed;
}

Target::ColliderList Target::SetColliderToTrigger(engine::Rigidbody* rb) {
    ColliderList changed;
    if (!rb) return changed;
    for (auto* c : rb->gameObject()->GetComponentsInChildren<engine::Collider>()) {
        engine::Rigidbody* owner = c->attachedRigidbody();
        // A null owner means the collider belongs to no body and is included; one owned by a
        // different body below rb is skipped.
        if (c->isTrigger() || (owner && owner != rb)) continue;
        c->SetIsTrigger(true);
        changed.emplace_back(c);
    }
    return changed;
}

void Target::UnsetColliderToTrigger(const ColliderList* colliders) {
    if (!colliders) return;
    for (const auto& c : *colliders)
        if (c) c->SetIsTrigger(false);
}

void Target::UnsetColliderToTrigger(const ColliderList* colliders, engine::Collider* collider) {
    if (!colliders || !collider) return;
    // The list test keeps a collider that was a trigger from the start from becoming solid.
    if (std::find(colliders->begin(), colliders->end(), engine::Ref<engine::Collider>(collider)) != colliders->end())
        collider->SetIsTrigger(false);
}

} // namespace Kardel
