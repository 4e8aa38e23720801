/*
 * Ties the phone camera and the first-person camera together, one frame per call. The phone camera
 * is first brought under the same parent; after that its angles steer either the first-person
 * camera directly, in the viewer, or the avatar's yaw and the camera's pitch.
 */
#include "venue/ui/PhoneLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/xr/XRSettings.h"
#include "venue/ui/HudAvatar.h"

namespace {
bool Between(float value, float low, float high) { return value > low && value < high; }
} // namespace

void PhoneLook::Follow(engine::Transform* phone, engine::Transform* fpc, bool inMeetingRoom) {
    if (!phone || !fpc) return;
    if (engine::PhoneViewer::viewEnabled()) {
        if (phone->parent() != fpc->parent())
            phone->SetParent(fpc->parent());
        else
            fpc->SetLocalEulerAngles(phone->localEulerAngles());
        phone->SetLocalPosition(fpc->localPosition());
        return;
    }
    if (phone->parent() != fpc->parent()) {
        phone->SetParent(fpc->parent());
        phone->SetLocalPosition(fpc->localPosition());
        phone->SetLocalEulerAngles(fpc->localEulerAngles());
        return;
    }
    const engine::Vector3 angles = phone->localEulerAngles();
    const float pitch = angles.x;
    // Outside a meeting room the yaw is offset by half a turn: a phone yaw of 200 gives an avatar
    // yaw of 20.
    const float yaw = inMeetingRoom ? angles.y : angles.y - 180.0f;
    if (IIxoHumanoidManger* avatar = HudAvatar::Avatar()) {
        IHumanoidBehaviours* behaviours = avatar->humanoidBehaviours();
        const bool seated = behaviours && behaviours->isInMeetingRoomSeat();
        engine::GameObject* humanoid = avatar->GetHumanoid();
        // Angles below straight ahead wrap round, so 310 to 360 stands for -50 to 0. A seated yaw
        // outside both bands leaves the avatar as it was.
        if (humanoid && (!seated || Between(yaw, 0.0f, 50.0f) || Between(yaw, 310.0f, 360.0f))) {
            engine::Vector3 euler = humanoid->transform()->localEulerAngles();
            humanoid->transform()->SetLocalEulerAngles({euler.x, yaw, euler.z});
        }
        engine::Transform* camera = avatar->firstPersonCamera();
        if (camera && (Between(pitch, 330.0f, 360.0f) || Between(pitch, 0.0f, 50.0f))) {
            engine::Vector3 euler = camera->localEulerAngles();
            camera->SetLocalEulerAngles({pitch, euler.y, euler.z});
        }
    }
    phone->SetLocalPosition(fpc->localPosition());
}
