/*
 * Places a hand controller model from the headset device's readings and copies its buttons into
 * the component's fields. UpdateComponent settles status and confidences first; without rotational
 * confidence it hides the model and returns, leaving the last pose and input values in place.
 * Otherwise it writes the world pose, shows the model and calls UpdateInput. The pose comes from
 * the table that the device's Update fills, so that poll has to run first for fresh values.
 */
#include "tracking/oculus/OculusController.h"

#include "avatar/targets/HumanoidTarget.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "tracking/oculus/OculusDevice.h"

namespace Kardel::Tracking {

using Device = Humanoid::Tracking::OculusDevice;
using ID = Humanoid::Tracking::Sensor::ID;
using Humanoid::HumanoidTarget;

VQ_DEFINE_TYPE(OculusController)

namespace {
float TriState(bool pressed, bool touched) { return pressed ? 1.0f : touched ? 0.0f : -1.0f; }
} // namespace

void OculusController::SetShow(bool shown) {
    // Skips the child search while nothing changes; a renderer added later therefore keeps its own
    // state until the next change.
    if (shown == show_) return;
    for (auto* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        if (!dynamic_cast<engine::LineRenderer*>(r)) r->SetEnabled(shown);
    show_ = shown;
}

void OculusController::UpdateComponent() {
    status =
        Device::status() == Tracker::Status::Unavailable ? Tracker::Status::Unavailable : Tracker::Status::Tracking;
    // The parent is adopted once and then kept, so later reparenting does not move the tracking
    // origin.
    if (!trackerTransform) trackerTransform = transform()->parent();
    ID sensorId = isLeft ? ID::LeftHand : ID::RightHand;
    // The exact comparison works because the device returns 1, 0.9 or 0 here, with no values near
    // zero.
    if (Device::GetRotationalConfidence(sensorId) == 0.0f) {
        status = Tracker::Status::Present;
        positionConfidence = rotationConfidence = 0.0f;
        SetShow(false);
        return;
    }
    if (status != Tracker::Status::Tracking) {
        positionConfidence = rotationConfidence = 0.0f;
        SetShow(false);
        return;
    }
    if (trackerTransform) {
        engine::Vector3 local = HumanoidTarget::ToVector3(Device::GetPosition(sensorId));
        engine::Quaternion rotation = HumanoidTarget::ToQuaternion(Device::GetRotation(sensorId));
        // The device pose is relative to the tracker, so position and rotation are both carried
        // into world space through it.
        transform()->SetPositionAndRotation(trackerTransform->TransformPoint(local),
                                            trackerTransform->rotation() * rotation);
    }
    positionConfidence = Device::GetPositionalConfidence(sensorId);
    rotationConfidence = Device::GetRotationalConfidence(sensorId);
    SetShow(true);
    UpdateInput();
}

void OculusController::UpdateInput() {
    uint32_t mask = isLeft ? (positionalTracking ? Device::LTouch : Device::LTrackedRemote)
                           : (positionalTracking ? Device::RTouch : Device::RTrackedRemote);
    Device::ControllerState4 state = Device::GetControllerState(mask);
    joystick = {Device::GetHorizontalStick(state, isLeft), Device::GetVerticalStick(state, isLeft),
                TriState(Device::GetStickPress(state), Device::GetStickTouch(state))};
    // Reads -1 while the trigger is untouched, unlike handTrigger, which is passed on as the
    // runtime gives it.
    indexTrigger = Device::GetTrigger1(state, isLeft);
    handTrigger = Device::GetTrigger2(state, isLeft);
    buttonAX = TriState(Device::GetButton1Press(state), Device::GetButton1Touch(state));
    buttonBY = TriState(Device::GetButton2Press(state), Device::GetButton2Touch(state));
    thumbrest = Device::GetThumbRest(state) ? 0.0f : -1.0f;
    option = isLeft && Device::GetButtonOptionPress(state) ? 1.0f : 0.0f;
}

void OculusController::Vibrate(float length, float strength) {
    Device::Vibrate(isLeft ? ID::LeftHand : ID::RightHand, length, strength);
}

} // namespace Kardel::Tracking
