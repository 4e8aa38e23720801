/*
 * Sends an avatar, or the transform of a plain input module, to a pointed spot or a fixed
 * transform. A press goes through the room test, the choice of destination, Teleport and then the
 * pose, while IxoTeleportToPosition and the TeleportToHere calls skip the room test. All of these
 * routes end in Teleport, which turns a wanted ground point into a root position and hands the
 * move to TransformTransport. Animators are switched before the move and the pose is applied after
 * it.
 */
#include "interaction/movement/TeleportTarget.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/Sensor.h"
#include "avatar/poses/Pose.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/core/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "interaction/movement/TransformTransport.h"

namespace Kardel {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Humanoid::HumanoidControl;

VQ_DEFINE_TYPE(TeleportTarget)

void TeleportTarget::Register(engine::TypeInfo& type) {
    // Both TeleportToHere overloads share one name, so the cast is needed to pick the one taking a
    // Transform.
    type.Field("teleportRoot", &TeleportTarget::teleportRoot)
        .Field("checkCollision", &TeleportTarget::checkCollision)
        .Field("movementType", &TeleportTarget::movementType)
        .Field("targetPosRot", &TeleportTarget::targetPosRot)
        .Field("targetTransform", &TeleportTarget::targetTransform)
        .Field("enableAnimators", &TeleportTarget::enableAnimators)
        .Method("TeleportToHere", static_cast<void (TeleportTarget::*)(Transform*)>(&TeleportTarget::TeleportToHere));
}

void TeleportTarget::RemapReferences(const engine::ObjectRemap& remap) {
    engine::EventTrigger::RemapReferences(remap);
    remap(targetTransform);
}

// With checkCollision off each spot passes. Otherwise the capsule starts 0.1 m above the spot, so
// a flat floor at the spot's own height does not count as an obstacle.
bool TeleportTarget::IsValid(const Vector3& position) const {
    if (!checkCollision) return true;
    return !engine::Physics::CheckCapsule(position + Vector3{0.0f, kRoomLow, 0.0f},
                                          position + Vector3{0.0f, kRoomHigh, 0.0f}, kRoomRadius);
}

void TeleportTarget::SetAnimators(HumanoidControl& humanoid) const {
    if (Humanoid::HipsTarget* hips = humanoid.hipsTarget.get(); hips && hips->torsoAnimator)
        hips->torsoAnimator->enabled = enableAnimators;
    // Each foot is tested on its own, so an avatar lacking a leg animator still has the other one
    // switched.
    for (Humanoid::FootTarget* foot : {humanoid.leftFootTarget.get(), humanoid.rightFootTarget.get()})
        if (foot && foot->legAnimator) foot->legAnimator->enabled = enableAnimators;
}

void TeleportTarget::ApplyPose(HumanoidControl& humanoid) const {
    // Assigned even when our pose is empty, which clears the pose left by an earlier target.
    humanoid.pose = pose;
    Humanoid::Pose* shown = pose.get();
    Humanoid::HeadTarget* head = humanoid.headTarget.get();
    if (!shown || !head) return;
    // The height must be read before Show moves the head. If the head drops from 1.7 m to 1.2 m,
    // change is -0.5 and the tracking is adjusted by (0, -0.5, 0).
    const float before = head->transform()->position().y;
    shown->Show(&humanoid, 1.0f);
    const float change = head->transform()->position().y - before;
    humanoid.AdjustTracking(Vector3{0.0f, change, 0.0f});
    humanoid.CopyRigToTargets();
}

void TeleportTarget::OnPointerDown(engine::PointerEventData& eventData) {
    const Vector3 spot = eventData.pointerCurrentRaycast.worldPosition;
    engine::BaseInputModule* module = eventData.currentInputModule();
    // Without an input module, or when the room test fails, nothing moves and only the base
    // handler below runs.
    if (module && IsValid(spot)) {
        Transform* mover = module->transform();
        HumanoidControl* humanoid = module->gameObject()->GetComponentInParent<HumanoidControl>(true);
        if (humanoid) {
            // A module that belongs to an avatar moves the whole avatar, not just itself.
            mover = humanoid->transform();
            SetAnimators(*humanoid);
        }
        Vector3 position = spot;
        Quaternion rotation = module->transform()->rotation();
        // In Pointer mode the parent stays null, so the moved transform is taken out of any parent
        // it had, such as a seat.
        Transform* parent = nullptr;
        if (targetPosRot == TargetPosRot::Transform) {
            // Without a targetTransform our own transform gives position and rotation, but parent
            // stays null: the avatar is then placed here without being attached.
            const Transform* place = targetTransform ? targetTransform.get() : transform();
            position = place->position();
            rotation = place->rotation();
            parent = targetTransform.get();
        }
        Teleport(*mover, position, rotation, movementType, parent);
        if (humanoid) ApplyPose(*humanoid);
    }
    // Runs whether or not a teleport took place.
    engine::EventTrigger::OnPointerDown(eventData);
}

void TeleportTarget::Teleport(Transform& transform, Vector3 position, Quaternion rotation, MovementType type,
                              Transform* newParent) {
    // Already attached to this parent: neither position nor rotation is touched, so a repeated
    // press on the same seat does not move the avatar again.
    if (newParent && transform.parent() == newParent) return;
    // Taken before position is corrected, because the root branch below needs the distance this
    // transform itself has to travel.
    const Vector3 noted = transform.position();
    if (auto* humanoid = transform.gameObject()->GetComponent<HumanoidControl>()) {
        // The avatar's ground point, turned as the root will be turned, lands on the position.
        const Vector3 offset = humanoid->GetHumanoidPosition() - transform.position();
        // With an offset of (0.5, 0, 0), a goal of (3, 0, 2) and no turn, the root goes to (2.5,
        // 0, 2). With a half turn about the up axis the offset becomes (-0.5, 0, 0) and the root
        // goes to (3.5, 0, 2).
        position = position - (Quaternion::Inverse(transform.rotation()) * rotation) * offset;
    }
    Transform* moved = &transform;
    if (teleportRoot) {
        moved = transform.root();
        // The root gets the same displacement as the transform. With the root at x = 10, the
        // transform at 12 and a goal of 15, the root moves by 3 to 13.
        position = moved->position() + (position - noted);
    }
    engine::Debug::Log(std::string("TeleportRoot: ") + (teleportRoot ? "True" : "False") + ", teleporting " +
                       moved->gameObject()->name);
    TransformTransport::MoveTo(*moved, position, type);
    moved->SetRotation(rotation);
    moved->SetParent(newParent, true);
}

void TeleportTarget::IxoTeleportToPosition(HumanoidControl* humanoid) {
    if (!humanoid) return;
    Transform* seat = targetTransform.get();
    if (!seat) {
        engine::Debug::LogError("TeleportTarget: '" + gameObject()->name + "' has no target transform to seat on");
        return;
    }
    SetAnimators(*humanoid);
    // The seat is also the new parent. If the avatar already sits there this call returns early,
    // yet the pose and the centring below are still applied.
    Teleport(*humanoid->transform(), seat->position(), seat->rotation(), movementType, seat);
    ApplyPose(*humanoid);
    // Teleport put the ground point on the seat; this puts the avatar's root on the seat's origin
    // instead. It has to follow the parenting, since the position is local to the parent.
    humanoid->transform()->SetLocalPosition(Vector3::zero);
}

void TeleportTarget::TeleportToHere(Transform* transform) {
    if (!transform) return;
    // The fixed transform is used, and becomes the parent, only when the mode asks for it and it
    // is set; otherwise our own transform is the goal and the moved one ends without a parent.
    if (targetPosRot == TargetPosRot::Transform && targetTransform)
        Teleport(*transform, targetTransform->position(), targetTransform->rotation(), movementType,
                 targetTransform.get());
    else
        Teleport(*transform, this->transform()->position(), this->transform()->rotation(), movementType, nullptr);
}

// Ignores targetPosRot and targetTransform: the avatar goes to our own transform and gets no
// parent.
void TeleportTarget::TeleportToHere(HumanoidControl* humanoid) {
    if (!humanoid) return;
    Teleport(*humanoid->transform(), transform()->position(), transform()->rotation(), movementType, nullptr);
}

} // namespace Kardel
