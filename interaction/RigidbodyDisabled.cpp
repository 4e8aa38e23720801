/*
 * Parks a rigid body by moving its settings into a component on the same object, then destroying
 * the body. Release needs just the transform: the component is found there, a new body takes its
 * settings, and the object returns to the parent it had before parking. Unlike the plain record,
 * this form leaves the holder's mass unchanged. A parked object therefore has the component and no
 * body, and enabling it reverses that.
 */
#include "interaction/RigidbodyDisabled.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Kardel {

using engine::Rigidbody;

VQ_DEFINE_TYPE(RigidbodyDisabled)

// The settings live in the shared record: named as this type's fields.
void RigidbodyDisabled::Register(engine::TypeInfo& type) {
    type.Field<RigidbodyDisabled, float>("mass", &RigidbodyDisabled::mass);
    type.Field<RigidbodyDisabled, float>("drag", &RigidbodyDisabled::drag);
    type.Field<RigidbodyDisabled, float>("angularDrag", &RigidbodyDisabled::angularDrag);
    type.Field<RigidbodyDisabled, bool>("useGravity", &RigidbodyDisabled::useGravity);
    type.Field<RigidbodyDisabled, bool>("isKinematic", &RigidbodyDisabled::isKinematic);
    type.Field<RigidbodyDisabled, int>("constraints", &RigidbodyDisabled::constraints);
    type.Field<RigidbodyDisabled, engine::Ref<engine::Transform>>("parent", &RigidbodyDisabled::parent);
}

void RigidbodyDisabled::CopyFromRigidbody(Rigidbody* body) { CopySettingsFrom(body); }

void RigidbodyDisabled::CopyToRigidbody(Rigidbody* body) { CopySettingsTo(body); }

RigidbodyDisabled* RigidbodyDisabled::DisableRigidbody(Rigidbody* body) {
    if (!body) return nullptr;
    engine::GameObject* go = body->gameObject();
    // Asked first, so a refused park leaves nothing behind.
    if (!go->CanRemoveComponent(body)) {
        engine::Debug::LogError("Rigidbody can't be destroyed");
        return nullptr;
    }
    auto* parked = go->AddComponent<RigidbodyDisabled>();
    // Has to run before the body is destroyed, since it reads the settings and the parent from it.
    parked->CopyFromRigidbody(body);
    // At once, so the colliders belong to the holder's body in this very step.
    engine::Object::DestroyImmediate(body);
    return parked;
}

// If a body is already there, it is returned as it is and the parked settings are discarded.
// Without a parked component the result is whatever body the object has, possibly null.
Rigidbody* RigidbodyDisabled::EnableRigidbody(engine::Transform* transform) {
    if (!transform) return nullptr;
    engine::GameObject* go = transform->gameObject();
    Rigidbody* body = go->GetComponent<Rigidbody>();
    auto* parked = go->GetComponent<RigidbodyDisabled>();
    if (parked && !go->isStatic && !body) {
        body = go->AddComponent<Rigidbody>();
        parked->CopyToRigidbody(body);
    }
    // Removed at once and in every case, so parking the object again in the same step does not
    // leave it with two records.
    if (parked) engine::Object::DestroyImmediate(parked);
    return body;
}

bool RigidbodyDisabled::ParentRigidbody(engine::Transform* parent, Rigidbody* child) {
    if (!child) return false;
    // Fetched now because the child body is gone after DisableRigidbody.
    engine::Transform* childTransform = child->transform();
    // Parking comes before the move, so the record names the old parent and not the holder. If
    // parking is refused, the object is not moved.
    if (!DisableRigidbody(child)) return false;
    childTransform->SetParent(parent, true);
    return true;
}

// A null parent body puts the child at the scene root, with its settings still parked.
bool RigidbodyDisabled::ParentRigidbody(Rigidbody* parent, Rigidbody* child) {
    return ParentRigidbody(parent ? parent->transform() : nullptr, child);
}

// The parent argument is ignored here and in the overload below: the parked record decides where
// the object goes.
Rigidbody* RigidbodyDisabled::UnparentRigidbody(engine::Transform*, engine::Transform* child) {
    return EnableRigidbody(child);
}

Rigidbody* RigidbodyDisabled::UnparentRigidbody(Rigidbody*, engine::Transform* child) { return EnableRigidbody(child); }

} // namespace Kardel
