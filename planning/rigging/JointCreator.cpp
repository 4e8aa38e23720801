/*
 * Turns contacts into fixed joints: a contact is checked against the connected lists of both
 * sides, and only a pair found in neither gets a joint.
 */
#include "planning/rigging/JointCreator.h"

#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"

VQ_DEFINE_TYPE(JointCreator)

void JointCreator::Register(engine::TypeInfo& type) { type.Field("target", &JointCreator::target); }

bool JointCreator::IsConnectedTo(const engine::GameObject* other) const {
    for (const auto& connected : connectedObjects)
        if (connected.get() == other) return true;
    return false;
}

void JointCreator::OnCollisionStay(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other || other == gameObject() || IsConnectedTo(other)) return;
    // The partner may already have made the joint from its side; without this check the pair would
    // be welded twice.
    if (auto* theirs = other->GetComponent<JointCreator>(); theirs && theirs->IsConnectedTo(gameObject())) return;
    auto* joint = gameObject()->AddComponent<engine::FixedJoint>();
    auto* body = other->GetComponent<engine::Rigidbody>();
    if (!body) body = other->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    joint->SetConnectedBody(body);
    // Recording the partner stops the next OnCollisionStay from adding another joint.
    connectedObjects.emplace_back(other);
}
