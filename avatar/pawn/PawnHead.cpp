/*
 * Places a pawn's head target and keeps the first-person camera in step with it. StartTarget
 * measures neck2eyes once; neckPosition and RotationY rest on that stored offset, so they need it
 * to run first. UpdateTarget polls the camera sensor, then moves the camera's parent only for a
 * local pawn whose XR device is present but not tracking. Both rotation methods work in the body's
 * axes, so the pawn's own heading does not disturb the angles.
 */
#include "avatar/pawn/PawnHead.h"

#include "avatar/neighbours/EngineTracker.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/pawn/PawnControl.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace Kardel::Pawn {

VQ_DEFINE_TYPE(PawnHead)

PawnHead* CameraSensor::cameraTarget() const { return dynamic_cast<PawnHead*>(target.get()); }

void PawnHead::Register(engine::TypeInfo& type) {
    type.Method("UpdateCameraFromHeadTarget", &PawnHead::UpdateCameraFromHeadTarget);
    type.Method("RotationX", &PawnHead::RotationX);
    type.Method("RotationY", &PawnHead::RotationY);
}

PawnHead::PawnHead() : engineCamera(TrackingFactories::NewEngineCamera()) {}

// A copy gets a sensor of its own, because a unique_ptr cannot be copied, and takes over only the
// enabled switch. _pawn still names the source's pawn until RemapReferences passes it to the
// remap.
PawnHead::PawnHead(const PawnHead& other)
    : Target(other), engineCamera(TrackingFactories::NewEngineCamera()), neck2eyes(other.neck2eyes),
      calibrated(other.calibrated), _pawn(other._pawn) {
    engineCamera->enabled = other.engineCamera->enabled;
}

PawnControl* PawnHead::pawn() const { return _pawn.get(); }
void PawnHead::SetPawn(PawnControl* pawn) { _pawn = pawn; }

PawnHead* PawnHead::Create(PawnControl* pawn) {
    engine::GameObject* go = engine::GameObject::Create("Head Target");
    go->transform()->SetParent(pawn->transform(), false);
    go->transform()->SetLocalPosition({0.0f, pawn->neckHeight(), 0.0f});
    go->transform()->SetLocalRotation(engine::Quaternion::identity);
    auto* head = go->AddComponent<PawnHead>();
    head->SetPawn(pawn);
    return head;
}

PawnControl* PawnHead::GetPawn() const {
    PawnControl* found = nullptr;
    for (PawnControl* pawn : engine::FindObjectsOfType<PawnControl>())
        if (pawn->headTarget() == this) found = pawn;
    return found;
}

void PawnHead::StartTarget() {
    InitSensors();
    neck2eyes = neckEyeDelta();
}

engine::Vector3 PawnHead::neckEyeDelta() const {
    if (engineCamera && engineCamera->sensorTransform)
        return transform()->InverseTransformPoint(engineCamera->sensorTransform->position());
    if (auto* camera = GetComponentInChildren<engine::Camera>())
        return transform()->InverseTransformPoint(camera->transform()->position());
    return engine::Vector3::zero;
}

void PawnHead::StartSensors() { engineCamera->Start(transform()); }
void PawnHead::UpdateSensors() { engineCamera->Update(); }

void PawnHead::UpdateTarget() {
    // Runs ahead of the checks below, so the sensor of a remote pawn is polled too.
    UpdateSensors();
    PawnControl* p = pawn();
    if (!p || p->isRemote || !engineCamera || !engineCamera->sensorTransform) return;
    if (EngineTracker::xrDevice() == EngineTracker::XRDeviceType::None) return;
    if (engineCamera->status() == Tracker::Status::Tracking) return;
    UpdateCameraParentFromHeadTarget();
}

void PawnHead::UpdateCameraParentFromHeadTarget() {
    engine::Transform* camera = engineCamera ? engineCamera->sensorTransform.get() : nullptr;
    PawnControl* p = pawn();
    if (!camera || !p) return;
    engine::Transform* rig = camera->parent();
    if (!rig) return;
    const engine::Quaternion r = transform()->rotation();
    const engine::Vector3 e = transform()->TransformPoint({0.0f, 0.0f, p->radius()});
    rig->SetRotation(rig->rotation() * engine::Quaternion::Inverse(camera->rotation()) * r);
    // The camera hangs under the rig and may have swung during the turn, so its position is read
    // after it; the remaining gap to e then moves the whole rig.
    rig->SetPosition(rig->position() + (e - camera->position()));
}

void PawnHead::UpdateCameraFromHeadTarget() {
    engine::Transform* camera = engineCamera ? engineCamera->sensorTransform.get() : nullptr;
    PawnControl* p = pawn();
    if (!camera || !p) return;
    camera->SetRotation(transform()->rotation());
    camera->SetPosition(transform()->TransformPoint({0.0f, 0.0f, p->radius()}));
}

void PawnHead::RotationX(float xAngle) {
    PawnControl* p = pawn();
    if (!p) return;
    const engine::Quaternion body = p->transform()->rotation();
    // With the body at yaw 90 and a level head at world yaw 120, a.y is 30; RotationX(20) replaces
    // only the pitch, so the head still faces yaw 120.
    const engine::Vector3 a = (engine::Quaternion::Inverse(body) * transform()->rotation()).eulerAngles();
    transform()->SetRotation(body * engine::Quaternion::Euler(xAngle, a.y, a.z));
}

void PawnHead::RotationY(float yAngle) {
    PawnControl* p = pawn();
    if (!p) return;
    // The neck point is taken before the turn because it depends on the rotation. With neck2eyes
    // (0, 0, 0.1), the head at the origin and a turn from yaw 0 to 90, n is (0, 0, -0.1) and the
    // head moves to (0.1, 0, -0.1).
    const engine::Vector3 n = neckPosition();
    const engine::Quaternion body = p->transform()->rotation();
    const engine::Vector3 a = (engine::Quaternion::Inverse(body) * transform()->rotation()).eulerAngles();
    transform()->SetRotation(body * engine::Quaternion::Euler(a.x, yAngle, a.z));
    transform()->SetPosition(n + transform()->rotation() * neck2eyes);
}

engine::Vector3 PawnHead::neckPosition() const { return transform()->TransformPoint(-neck2eyes); }

void PawnHead::RemapReferences(const engine::ObjectRemap& remap) { remap(_pawn); }

} // namespace Kardel::Pawn
