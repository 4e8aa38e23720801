/*
 * Turns the readings of two on-screen sticks into motion of the local avatar. Update first checks
 * the modes that take control away from the sticks, then walks from the left one, looks from the
 * right one and last records whether either is in use. Look adds to rotX and rotY, which Start
 * seeds and which persist between frames, and writes them to the avatar and its cameras.
 */
#include "venue/ui/MobileJoystick.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/GlobalInputController.h"
#include "core/services/AvatarServices.h"
#include "core/services/NeighbourServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

VQ_DEFINE_TYPE(MobileJoystick)

namespace {

// Degrees in (-180, 180], so a slightly lowered start pitch stays inside the limits.
float Signed(float degrees) {
    // fmod keeps the sign of its input, so both folds are needed: 350 becomes -10, and -190
    // becomes 170. Without them a start pitch of 350 would be clamped to the upper limit on the
    // first look.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

void MobileJoystick::Register(engine::TypeInfo& type) {
    type.Field("DebugOn", &MobileJoystick::DebugOn)
        .Field("LeftStick", &MobileJoystick::LeftStick)
        .Field("RightStick", &MobileJoystick::RightStick)
        .Field("rotY", &MobileJoystick::rotY)
        .Field("rotX", &MobileJoystick::rotX)
        .Field("debugTextOutput", &MobileJoystick::debugTextOutput)
        .Field("cardboardCamera", &MobileJoystick::cardboardCamera);
}

void MobileJoystick::Start() {
    engine::Vector3 euler = transform()->localEulerAngles();
    rotY = Signed(euler.y);
    rotX = Signed(euler.x);
}

// A stick counts as active once one axis passes its dead zone in either direction. A null stick is
// never active, which lets the callers use a stick after this test.
bool MobileJoystick::IsActive(const engine::Joystick* stick) {
    if (!stick) return false;
    float dead = stick->DeadZone();
    return stick->Vertical() > dead || stick->Vertical() < -dead || stick->Horizontal() > dead ||
           stick->Horizontal() < -dead;
}

void MobileJoystick::Update() {
    GlobalInputController* input = GlobalInputController::Instance();
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    IHumanoidControl* control = avatar ? avatar->humanoidControl() : nullptr;
    auto stop = [control] {
        if (control) control->Stop();
    };
    // In these modes the sticks are ignored and the input flags below are not updated. Only
    // loading also stops the avatar.
    if (input && (input->IsCardboardMode() || input->IsLoading() || Ixo_OvrInputUtility::isAutomatedWalking)) {
        if (input->IsLoading()) stop();
        return;
    }
    const bool walking = IsActive(LeftStick.get());
    const bool looking = IsActive(RightStick.get());
    if (input) input->SetIsJoystickInputActive(walking);

    if (walking) {
        IHumanoidBehaviours* behaviours = avatar ? avatar->humanoidBehaviours() : nullptr;
        IHumanoidMovement* movement = avatar ? avatar->humanoidMovement() : nullptr;
        // Pushing the walking stick leaves an ordinary seat, while in a meeting room seat it only
        // holds the avatar still.
        if (behaviours && behaviours->isInSeat() && !behaviours->isInMeetingRoomSeat()) {
            behaviours->TeleportOutOfSeat();
        } else if (behaviours && behaviours->isInMeetingRoomSeat()) {
            stop();
        } else if (control && movement) {
            float v = LeftStick->Vertical(), h = LeftStick->Horizontal();
            // A blocked direction zeroes its own axis only, so with forward blocked a push of v
            // 0.8 and h 0.5 still moves sideways at 0.5 times the walk speed.
            if ((v > 0 && !movement->CanWalkForward()) || (v < 0 && !movement->CanWalkBackward())) v = 0;
            if ((h < 0 && !movement->CanWalkLeft()) || (h > 0 && !movement->CanWalkRight())) h = 0;
            const float speed = movement->walkSpeed();
            control->Move({h * speed, 0.0f, v * speed});
        }
    } else {
        stop();
    }

    // With phone look enabled the right stick does not turn the avatar, yet it still counts as use
    // below.
    if (looking && !(input && input->IsPhoneLookEnabled())) Look();

    if (walking || looking) {
        Ixo_OvrInputUtility::hasKeyboardInputWalking = true;
    } else {
        stop();
        Ixo_OvrInputUtility::hasKeyboardInputWalking = false;
    }
}

void MobileJoystick::Look() {
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    if (!avatar) return;
    IHumanoidMovement* movement = avatar->humanoidMovement();
    IHumanoidBehaviours* behaviours = avatar->humanoidBehaviours();
    float h = RightStick->Horizontal(), v = -RightStick->Vertical();
    if (std::fabs(h) <= 0.01f) h = 0;
    if (std::fabs(v) <= 0.01f) v = 0;
    const float turn = movement ? movement->turnSpeed() : 0.0f;
    // One step per frame, whatever the frame's length.
    rotY += h * turn * kTurnFactor;
    // With a turn speed of 2, a stick value of 0.5 adds 0.5 * 2 * 0.8 = 0.8 degrees.
    rotX += v * turn * kTurnFactor;
    // Only a meeting room seat limits yaw; elsewhere rotY may run past a full turn.
    if (behaviours && behaviours->isInMeetingRoomSeat()) {
        rotX = std::clamp(rotX, -kSeatPitchLimit, kSeatPitchLimit);
        rotY = std::clamp(rotY, -kSeatYawLimit, kSeatYawLimit);
    } else {
        rotX = std::clamp(rotX, -kPitchLimit, kPitchLimit);
    }
    engine::GameObject* humanoid = avatar->GetHumanoid();
    if (!humanoid) return;
    engine::Transform* root = humanoid->transform();
    engine::Vector3 euler = root->localEulerAngles();
    root->SetLocalEulerAngles({euler.x, rotY, euler.z});
    if (engine::Transform* camera = avatar->firstPersonCamera()) {
        engine::Vector3 c = camera->localEulerAngles();
        camera->SetLocalEulerAngles({rotX, c.y, c.z});
    }
    // A change of parent takes one call of its own; the rotation is copied from the next call on,
    // the position in both cases.
    if (cardboardCamera) {
        if (cardboardCamera->parent() != root->parent())
            cardboardCamera->SetParent(root->parent());
        else
            cardboardCamera->SetLocalEulerAngles(root->localEulerAngles());
        cardboardCamera->SetLocalPosition(root->localPosition());
    }
}

void MobileJoystick::FixedUpdate() {
    if (!DebugOn || !debugTextOutput || !LeftStick) return;
    debugTextOutput->gameObject()->SetActive(true);
    debugTextOutput->SetText("V: " + Number(LeftStick->Vertical()) + " H: " + Number(LeftStick->Horizontal()));
}
