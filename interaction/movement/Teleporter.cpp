/*
 * Moves an avatar, or a plain transform, to the pointer's focus point when clicked. Add builds the
 * object with its focus point, Awake settles what is to be moved, and Click leads to
 * TeleportTransform, which reads the focus point at that moment. The rotation is left as it is.
 */
#include "interaction/movement/Teleporter.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Primitives.h"
#include "interaction/movement/TransformMovements.h"

namespace Kardel {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

VQ_DEFINE_TYPE(Teleporter)

void Teleporter::Register(engine::TypeInfo& type) {
    type.Field("transportType", &Teleporter::transportType)
        .Field("transformToTeleport", &Teleporter::transformToTeleport)
        .Method("Click", static_cast<void (Teleporter::*)(bool)>(&Teleporter::Click))
        .Method("TeleportTransform", &Teleporter::TeleportTransform);
}

Teleporter* Teleporter::Add(engine::Transform* parentTransform, PointerType pointerType) {
    GameObject* teleporterObject = GameObject::Create("Teleporter");
    // Inactive until the teleporter has its focus point, so that its creation step sees it.
    teleporterObject->SetActive(false);
    teleporterObject->transform()->SetParent(parentTransform, false);
    teleporterObject->transform()->SetLocalPositionAndRotation(Vector3::zero, Quaternion::identity);
    GameObject* destination = nullptr;
    if (pointerType == PointerType::Ray) {
        destination = GameObject::Create("Destination");
        auto* line = destination->AddComponent<engine::LineRenderer>();
        line->startWidth = line->endWidth = 0.01f;
        line->shadowCastingMode = engine::ShadowCastingMode::Off;
        line->receiveShadows = false;
        // The line's points are relative to the Destination object, so they move along with it.
        line->useWorldSpace = false;
    } else {
        destination = engine::CreatePrimitive(engine::PrimitiveType::Sphere);
        destination->name = "Destination";
        destination->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});
    }
    destination->transform()->SetParent(teleporterObject->transform(), false);
    destination->transform()->SetLocalPositionAndRotation(Vector3::zero, Quaternion::identity);
    auto* teleporter = teleporterObject->AddComponent<Teleporter>();
    teleporter->focusPointObj = destination;
    teleporter->rayType = RayType::Bezier;
    teleporterObject->SetActive(true);
    return teleporter;
}

// Only transformToTeleport is remapped here; humanoid is looked up again by Awake.
void Teleporter::RemapReferences(const engine::ObjectRemap& remap) {
    InteractionPointer::RemapReferences(remap);
    remap(transformToTeleport);
}

Humanoid::HumanoidControl* Teleporter::avatar() const { return humanoid.get(); }

void Teleporter::Awake() {
    InteractionPointer::Awake();
    // The default has to be in place before the search for an avatar, which starts from this
    // transform.
    if (!transformToTeleport) transformToTeleport = transform();
    humanoid = transformToTeleport->gameObject()->GetComponentInParent<Humanoid::HumanoidControl>(true);
    // Inside an avatar the avatar's root replaces the configured transform, so the avatar moves as
    // a whole.
    if (humanoid) transformToTeleport = humanoid->transform();
}

void Teleporter::Click(bool clicking) {
    if (clicking) TeleportTransform();
}

void Teleporter::TeleportTransform() {
    // Repeated from Awake in case the reference has become empty since; the dereference below
    // relies on it.
    if (!transformToTeleport) transformToTeleport = transform();
    GameObject* focusPoint = focusPointObj.get();
    if (!focusPoint) return;
    engine::Transform& moved = *transformToTeleport;
    const Vector3 goal = focusPoint->transform()->position();
    Humanoid::HumanoidControl* avatar = humanoid.get();
    // Without an avatar the move is immediate, whatever transportType says.
    if (!avatar) {
        TransformMovements::Teleport(moved, goal);
        return;
    }
    // The avatar's ground point, not its root, arrives at the focus point.
    const Vector3 destination = goal - (avatar->GetHumanoidPosition() - moved.position());
    // With a goal of (4, 0, 4), the root at (1, 0, 1) and the ground point at (1.25, 0, 1), the
    // destination is (3.75, 0, 4). The offset needs no turning because the rotation does not
    // change. A dash gets this point by value, so moving the focus point later does not steer it.
    if (transportType == TransportType::Dash)
        StartCoroutine(TransformMovements::DashCoroutine(moved, destination));
    else
        moved.SetPosition(destination);
}

} // namespace Kardel
