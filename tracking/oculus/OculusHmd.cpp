/*
 * Keeps an object under the tracker at the headset's pose and lines the main camera up with it.
 * UpdateComponent reads the device, and NotTracking hides the object whenever the headset is
 * untracked or not worn. The first tracked frame after a gap shifts the tracker by way of
 * ResetTrackingPosition, using the position saved on the last tracked frame.
 */
#include "tracking/oculus/OculusHmd.h"

#include "avatar/targets/HumanoidTarget.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "tracking/oculus/OculusDevice.h"
#include "tracking/xr/EngineVRHead.h"

namespace Kardel::Tracking {

using Device = Humanoid::Tracking::OculusDevice;
using Humanoid::HumanoidTarget;

VQ_DEFINE_TYPE(OculusHmd)

OculusHmd* OculusHmd::FindHmd(engine::Transform* oculusTransform) {
    if (!oculusTransform) return nullptr;
    // The true includes inactive objects. NotTracking deactivates this one, and without the flag
    // Get would create a second headset.
    return oculusTransform->gameObject()->GetComponentInChildren<OculusHmd>(true);
}

OculusHmd* OculusHmd::Get(engine::Transform* oculusTransform, const engine::Vector3& position,
                          const engine::Quaternion& rotation) {
    if (!oculusTransform) return nullptr;
    if (OculusHmd* found = FindHmd(oculusTransform)) return found;
    engine::GameObject* go = engine::GameObject::Create(objectName);
    go->transform()->SetParent(oculusTransform, false);
    go->transform()->SetPositionAndRotation(position, rotation);
    return go->AddComponent<OculusHmd>();
}

void OculusHmd::UpdateComponent() {
    if (Device::GetRotationalConfidence(sensorId) == 0.0f) {
        status = Device::IsPresent(Humanoid::Tracking::Sensor::ID::Head) ? Tracker::Status::Present
                                                                         : Tracker::Status::Unavailable;
        NotTracking();
        return;
    }
    if (!Device::userPresent()) {
        status = Tracker::Status::Present;
        NotTracking();
        return;
    }
    Device::SetPositionalTracking(true);
    // Must run before the pose is computed below, since it moves the tracker that the pose is
    // measured from.
    if (!wasTracking) ResetTrackingPosition();
    status = Tracker::Status::Tracking;
    if (trackerTransform) {
        engine::Vector3 local = HumanoidTarget::ToVector3(Device::GetPosition(sensorId));
        engine::Quaternion rotation = HumanoidTarget::ToQuaternion(Device::GetRotation(sensorId));
        transform()->SetPositionAndRotation(trackerTransform->TransformPoint(local),
                                            trackerTransform->rotation() * rotation);
    }
    positionConfidence = Device::GetPositionalConfidence(sensorId);
    rotationConfidence = Device::GetRotationalConfidence(sensorId);
    // Undoes the deactivation in NotTracking. OculusHead::Update calls this method directly, so it
    // still runs on an inactive object.
    gameObject()->SetActive(true);
    FuseWithEngineCamera();
    wasTracking = true;
    lastTrackingPosition = transform()->position();
}

void OculusHmd::NotTracking() {
    positionConfidence = 0.0f;
    rotationConfidence = 0.0f;
    gameObject()->SetActive(false);
    Device::SetPositionalTracking(false);
    wasTracking = false;
}

void OculusHmd::FuseWithEngineCamera() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // The attendee's own first-person camera is the engine-XR head's, which
    // keeps camera and head together itself; its parent is the avatar's head
    // (or that head's tracking root), and moving it would carry the body and
    // the hands away from the wearer's.
    if (camera->gameObject()->name == Humanoid::EngineVRHead::cameraName) return;
    // With the camera at (0, 1.8, 0) and the headset at (0, 1.7, 0), the camera's parent moves
    // down by 0.1. Gaps up to about 0.003 are ignored, and a camera without a parent stays put.
    engine::Vector3 d = camera->transform()->position() - transform()->position();
    if (d.sqrMagnitude() <= 0.00001f) return;
    if (engine::Transform* parent = camera->transform()->parent()) parent->Translate(-d, engine::Space::World);
}

void OculusHmd::ResetTrackingPosition() {
    // A zero position means no tracked frame has been saved yet, so there is nothing to return to.
    if (lastTrackingPosition == engine::Vector3::zero || !trackerTransform) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // Cancels the camera's drift since tracking was lost: a camera now 1 further along x than the
    // saved position moves the tracker back by 1.
    trackerTransform->Translate(-(camera->transform()->position() - lastTrackingPosition), engine::Space::World);
}

} // namespace Kardel::Tracking
