/*
 * Stops the avatar from walking towards a side where an obstacle stands. AddProbes hangs four
 * trigger boxes around the avatar root; each lists the tagged colliders inside it, closes its own
 * direction in HumanoidMovement when one enters and opens it again when the list empties.
 */
#include "multiplayer/local_avatar/HumanoidCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/local_avatar/HumanoidMovement.h"
#include "multiplayer/local_avatar/IxoHumanoidManger.h"

VQ_DEFINE_TYPE(HumanoidCollider)

void HumanoidCollider::Register(engine::TypeInfo& type) {
    type.Field("colliderDirection", &HumanoidCollider::colliderDirection);
}

void HumanoidCollider::AddProbes(engine::GameObject* humanoid) {
    struct Probe {
        ColliderDirection direction;
        const char* name;
        engine::Vector3 centre, size; // metres, in the avatar root's space
    };
    // The front box is centred 0.35 m ahead and 0.2 m deep, so it spans 0.25 to 0.45 m; its height
    // of 0.8 about 1.0 covers 0.6 to 1.4 m, and an obstacle lower than that is not noticed.
    static constexpr Probe kProbes[] = {
        {ColliderDirection::FRONT, "FRONT Probe", {0.0f, 1.0f, 0.35f}, {0.4f, 0.8f, 0.2f}},
        {ColliderDirection::BACK, "BACK Probe", {0.0f, 1.0f, -0.35f}, {0.4f, 0.8f, 0.2f}},
        {ColliderDirection::LEFT, "LEFT Probe", {-0.35f, 1.0f, 0.0f}, {0.2f, 0.8f, 0.4f}},
        {ColliderDirection::RIGHT, "RIGHT Probe", {0.35f, 1.0f, 0.0f}, {0.2f, 0.8f, 0.4f}},
    };
    if (!humanoid) return;
    for (const Probe& p : kProbes) {
        engine::GameObject* probe = engine::GameObject::Create(p.name);
        probe->transform()->SetParent(humanoid->transform(), false);
        probe->transform()->SetLocalPosition(p.centre);
        auto* box = probe->AddComponent<engine::BoxCollider>();
        box->SetSize(p.size);
        box->SetIsTrigger(true);
        // Carried by the avatar, pushed by nothing.
        auto* body = probe->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        probe->AddComponent<HumanoidCollider>()->colliderDirection = p.direction;
    }
}

HumanoidMovement* HumanoidCollider::Movement() const {
    if (auto* registry = engine::FindObjectOfType<IxoHumanoidManger>())
        if (auto* movement = dynamic_cast<HumanoidMovement*>(registry->humanoidMovement())) return movement;
    // Used when there is no registry or its movement is of another class; it works because the
    // probes are children of the avatar root.
    return gameObject()->GetComponentInParent<HumanoidMovement>();
}

void HumanoidCollider::SetGate(bool open) {
    HumanoidMovement* movement = Movement();
    if (!movement) return;
    switch (colliderDirection) {
    case ColliderDirection::FRONT:
        movement->SetCanWalkForward(open);
        break;
    case ColliderDirection::BACK:
        movement->SetCanWalkBackward(open);
        break;
    case ColliderDirection::LEFT:
        movement->SetCanWalkLeft(open);
        break;
    case ColliderDirection::RIGHT:
        movement->SetCanWalkRight(open);
        break;
    }
    // Closing one side halts any walk under way, whatever its direction; opening does not resume
    // it.
    if (!open) movement->StopWalking();
}

void HumanoidCollider::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(kObstacleTag)) return;
    // Listing a collider once keeps obstacleCount right if it enters again.
    if (std::none_of(inside_.begin(), inside_.end(), [other](const auto& c) { return c.get() == other; }))
        inside_.emplace_back(other);
    SetGate(false);
}

void HumanoidCollider::OnTriggerExit(engine::Collider* other) {
    // A destroyed collider leaves as nothing: it is one of those no longer there.
    if (other && !other->gameObject()->CompareTag(kObstacleTag)) return;
    // With two obstacles inside, one destroyed and the other now leaving, both go in this pass and
    // the gate opens.
    const size_t removed = std::erase_if(inside_, [other](const auto& c) { return !c || c.get() == other; });
    // An exit that removed nothing must not open the gate.
    if (removed > 0 && inside_.empty()) SetGate(true);
}
