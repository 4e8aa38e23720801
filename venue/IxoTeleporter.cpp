/*
 * Finds the avatar to move once in Awake, then lets a hand gesture, a click or a held button move
 * it to the pointer's focus point. These inputs end in TeleportTransform, which works out the goal
 * and either jumps there or starts a dash. The methods that use the pointer do nothing when it is
 * missing, so the component can stay on an avatar without it. Add builds a separate pointer object
 * and touches none of this state.
 */
#include "venue/IxoTeleporter.h"

#include "core/services/NeighbourServices.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Primitives.h"
#include "venue/VenueLog.h"

VQ_DEFINE_TYPE(IxoTeleporter)

void IxoTeleporter::Register(engine::TypeInfo& type) {
    type.Field("transportType", &IxoTeleporter::transportType)
        .Method("Click", &IxoTeleporter::Click)
        .Method("ActivateAndClick", &IxoTeleporter::ActivateAndClick)
        .Method("IncreaseTeleportDistance", &IxoTeleporter::IncreaseTeleportDistance)
        .Method("DecreaseTeleportDistance", &IxoTeleporter::DecreaseTeleportDistance)
        .Method("TeleportTransform", &IxoTeleporter::TeleportTransform);
}

// The reference holds a plain component, so the interface is recovered by a cast on each call; an
// empty reference gives null.
ITeleporter* IxoTeleporter::pointer() const { return dynamic_cast<ITeleporter*>(pointerComponent.get()); }

void IxoTeleporter::Awake() {
    if (ITeleporter* made = InteractionServices::AddTeleporter(*gameObject()))
        pointerComponent = dynamic_cast<engine::Component*>(made);
    transformToTeleport = transform();
    // Walks from this object towards the root and stops at the nearest object with a humanoid
    // control. The inner break leaves just the component loop; the outer loop ends because
    // humanoid is now set. If none is found, this object's own transform stays the one to move.
    for (engine::Transform* t = transform(); t && !humanoid; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if ((humanoid = dynamic_cast<IHumanoidControl*>(c.get()))) {
                transformToTeleport = t;
                break;
            }
}

void IxoTeleporter::Update() {
    ITeleporter* p = pointer();
    if (!p) return;
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    IHumanoidGestures* gestures = avatar ? avatar->humanoidGestures() : nullptr;
    if (!gestures) return;
    // The state is read once, so a single frame either switches the ray on or teleports, not both.
    const auto state = gestures->currentHandState();
    if (!p->active() && state == IHumanoidGestures::HandState::POINTING) p->Activation(true);
    if (p->active() && state == IHumanoidGestures::HandState::HAND_CLOSED) {
        // The focus point is read here, before the pointer is switched off.
        TeleportTransform();
        p->Activation(false);
    }
}

// Acts on the press; the release is ignored.
void IxoTeleporter::Click(bool down) {
    if (down) TeleportTransform();
}

// Hold-to-aim: true shows the ray, false teleports, hides it and puts the reach back to 15, so
// steps made during one aim do not carry over to the next.
void IxoTeleporter::ActivateAndClick(bool on) {
    ITeleporter* p = pointer();
    if (!p) return;
    if (on) {
        p->Activation(true);
        return;
    }
    TeleportTransform();
    p->Activation(false);
    p->SetMaxDistance(15.0f);
}

// Steps the reach while the ray is on. From 15 it goes to 20, 25 and 30; the next step would give
// 35, above kLongest, and is dropped rather than clamped.
void IxoTeleporter::IncreaseTeleportDistance() {
    ITeleporter* p = pointer();
    if (p && p->active() && p->maxDistance() + kStep <= kLongest) p->SetMaxDistance(p->maxDistance() + kStep);
}

// The mirror of the increase: 15 goes to 10, and a further step to 5 is refused because it is
// below kShortest.
void IxoTeleporter::DecreaseTeleportDistance() {
    ITeleporter* p = pointer();
    if (p && p->active() && p->maxDistance() - kStep >= kShortest) p->SetMaxDistance(p->maxDistance() - kStep);
}

void IxoTeleporter::TeleportTransform() {
    ITeleporter* p = pointer();
    engine::GameObject* focus = p ? p->focusPointObj() : nullptr;
    if (!focus) return;
    // Falls back to this object's transform when the reference is empty, for instance when a call
    // comes before Awake.
    if (!transformToTeleport) transformToTeleport = transform();
    engine::Transform* moved = transformToTeleport.get();
    // With the root at x = 2, the humanoid at x = 2.5 and the focus at x = 10, the goal becomes 10
    // - 0.5 = 9.5, which puts the humanoid itself at 10.
    engine::Vector3 goal = focus->transform()->position();
    // The feet, not the root, arrive at the focus point.
    if (humanoid) goal = goal - (humanoid->GetHumanoidPosition() - moved->position());
    ITransformMovements* movements = TransformMovementsService::Get();
    if (!movements) return;
    if (transportType == TransportType::Dash)
        StartCoroutine(movements->DashCoroutine(*moved, goal));
    else
        movements->Teleport(*moved, goal);
}

ITeleporter* IxoTeleporter::Add(engine::Transform* parent, IInteractionPointer::PointerType pointerType) {
    engine::GameObject* teleporter = engine::GameObject::Create("Teleporter");
    teleporter->transform()->SetParent(parent, false);
    teleporter->transform()->SetLocalPosition({});
    engine::GameObject* destination = nullptr;
    if (pointerType != IInteractionPointer::PointerType::FocusPoint) {
        destination = engine::GameObject::Create("Destination");
        auto* line = destination->AddComponent<engine::LineRenderer>();
        line->startWidth = line->endWidth = 0.01f;
        line->shadowCastingMode = engine::ShadowCastingMode::Off;
        line->receiveShadows = false;
        // The line's points are relative to Destination, so the ray follows the teleporter as it
        // moves.
        line->useWorldSpace = false;
    } else {
        destination = engine::CreatePrimitive(engine::PrimitiveType::Sphere);
        destination->name = "Destination";
        destination->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});
    }
    destination->transform()->SetParent(teleporter->transform(), false);
    destination->transform()->SetLocalPosition({});
    ITeleporter* made = InteractionServices::AddTeleporter(*teleporter);
    if (!made) return nullptr;
    made->SetFocusPointObj(destination);
    made->SetRayType(1);
    return made;
}
