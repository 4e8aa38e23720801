/*
 * Parks a rigid body by copying its settings into a record and destroying it, and later builds a
 * new body from that record. The caller owns the record and must keep it until release, since the
 * object itself holds no trace. The overloads that take a parent body also move the child's mass
 * onto that body and off again, while the transform overloads leave masses alone.
 */
#include "interaction/RigidbodyData.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Kardel {

using engine::Rigidbody;
using engine::Transform;

void RigidbodySettings::CopySettingsFrom(Rigidbody* body) {
    mass = body->mass();
    drag = body->drag();
    angularDrag = body->angularDrag();
    useGravity = body->useGravity();
    isKinematic = body->isKinematic();
    interpolation = body->interpolation();
    collisionDetectionMode = body->collisionDetectionMode();
    constraints = body->constraints();
    parent = body->transform()->parent();
}

void RigidbodySettings::CopySettingsTo(Rigidbody* body) const {
    body->SetMass(mass);
    body->SetDrag(drag);
    body->SetAngularDrag(angularDrag);
    body->SetUseGravity(useGravity);
    body->SetIsKinematic(isKinematic);
    body->SetInterpolation(interpolation);
    body->SetCollisionDetectionMode(collisionDetectionMode);
    body->SetConstraints(constraints);
    // Uses the recorded parent, which is null if the object was at the scene root.
    body->transform()->SetParent(parent.get(), true);
}

RigidbodyData::RigidbodyData(Rigidbody* body) {
    if (body) CopySettingsFrom(body);
}

void RigidbodyData::CopyToRigidbody(Rigidbody* body) const {
    if (body) CopySettingsTo(body);
}

std::optional<RigidbodyData> RigidbodyData::ParentRigidbody(Transform* parent, Rigidbody* child) {
    if (!child) return std::nullopt;
    engine::GameObject* go = child->gameObject();
    // Asked before any change, so a refusal leaves both the body and the hierarchy as they were.
    if (!go->CanRemoveComponent(child)) {
        engine::Debug::LogError("Rigidbody can't be destroyed");
        return std::nullopt;
    }
    // The record must come before SetParent, because it stores the current parent. Taken
    // afterwards, it would name the holder, and release would put the object back under it.
    RigidbodyData data(child);
    child->transform()->SetParent(parent, true);
    // At once, so the colliders belong to the parent's body in this very step.
    engine::Object::DestroyImmediate(child);
    return data;
}

std::optional<RigidbodyData> RigidbodyData::ParentRigidbody(Rigidbody* parent, Rigidbody* child) {
    // Read first, because the child's body no longer exists once the call below succeeds. With a
    // parent of mass 10 and a child of 2, the parent weighs 12 while the child is parked.
    const float childMass = child ? child->mass() : 0.0f;
    auto data = ParentRigidbody(parent ? parent->transform() : nullptr, child);
    if (data && parent) parent->SetMass(parent->mass() + childMass);
    return data;
}

namespace {
// The child's body, made from the record when it has none; `made` says whether it was.
Rigidbody* Recreate(const RigidbodyData& data, Transform* child, bool& made) {
    // Stays false when a body is already there, and that body keeps its own settings.
    made = false;
    if (!child) return nullptr;
    engine::GameObject* go = child->gameObject();
    Rigidbody* body = go->GetComponent<Rigidbody>();
    if (!body && !go->isStatic) {
        body = go->AddComponent<Rigidbody>();
        data.CopyToRigidbody(body);
        made = true;
    }
    return body;
}
} // namespace

Rigidbody* RigidbodyData::UnparentRigidbody(Transform*, Transform* child) const {
    bool made = false;
    Rigidbody* body = Recreate(*this, child, made);
    // Overrides the recorded parent that Recreate may just have restored.
    if (body) body->transform()->SetParent(nullptr, true);
    return body;
}

// Subtracts the child's mass instead of restoring an old total, so 12 goes back to 10 and other
// changes to the parent's mass in the meantime survive. A made flag implies a body, so its mass
// can be read without a null test.
Rigidbody* RigidbodyData::UnparentRigidbody(Rigidbody* parent, Transform* child) const {
    bool made = false;
    Rigidbody* body = Recreate(*this, child, made);
    // Only a body made here was carried by the parent.
    if (made && parent) parent->SetMass(parent->mass() - body->mass());
    return body;
}

} // namespace Kardel
