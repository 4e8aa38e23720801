/*
 * Feeds the headset's pose to the avatar's head target. Start finds the OculusHmd component on the
 * sensor object and starts it; Update refreshes that component, copies its pose to the head with
 * the eye offset removed, then derives the neck and runs the one-time calibration. UpdateCamera is
 * a separate step that Update does not call.
 */
#include "tracking/oculus/OculusHead.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "tracking/oculus/OculusHmd.h"

namespace Kardel::Humanoid {

Tracker::Status OculusHead::status() const { return oculusHmd ? oculusHmd->status : Tracker::Status::Unavailable; }

void OculusHead::SetStatus(Tracker::Status value) {
    if (oculusHmd) oculusHmd->status = value;
}

void OculusHead::Init(HeadTarget* head) {
    target = head;
    if (head && head->humanoid) tracker = head->humanoid->oculus.get();
}

void OculusHead::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    HeadSensor::Start(h, targetTransform);
    tracker = h ? h->oculus.get() : nullptr;
    if (!tracker || !tracker->enabled || !enabled) return;
    SetSensor2Target();
    CheckSensorTransform();
    // Comes after SetSensor2Target so that this value stands. The sensor sits at the eyes and the
    // target at the head, hence the negated offset: eyes at (0, 0.1, 0.1) from the head give (0,
    // -0.1, -0.1).
    if (HeadTarget* head = headTarget()) sensor2TargetPosition = -head->head2eyes;
    if (sensorTransform) {
        oculusHmd = sensorTransform->gameObject()->GetComponent<Kardel::Tracking::OculusHmd>();
        if (oculusHmd) oculusHmd->StartComponent(tracker->trackerTransform.get());
    }
}

void OculusHead::CreateSensorTransform() {
    HeadTarget* head = headTarget();
    if (!head) return;
    HeadSensor::CreateSensorTransform(resourceName, head->head2eyes, engine::Quaternion::identity);
    // Start looks for this component on the sensor object, so it is added when the model has none.
    if (sensorTransform && !sensorTransform->gameObject()->GetComponent<Kardel::Tracking::OculusHmd>())
        sensorTransform->gameObject()->AddComponent<Kardel::Tracking::OculusHmd>();
}

void OculusHead::CheckSensor() {
    HeadTarget* head = headTarget();
    if (!tracker || !head || !head->head.target->transform) return;
    engine::Transform* t = head->head.target->transform.get();
    // Returns the headset object already under the tracker, or creates one at the eye point.
    Kardel::Tracking::OculusHmd* hmd = Kardel::Tracking::OculusHmd::Get(
        tracker->trackerTransform.get(), t->TransformPoint(head->head2eyes), t->rotation());
    if (hmd) sensorTransform = hmd->transform();
}

void OculusHead::Update() {
    if (!tracker || !tracker->enabled || !enabled || !oculusHmd) return;
    oculusHmd->UpdateComponent();
    HeadTarget* head = headTarget();
    if (!head) return;
    // Without tracking the head target keeps its last pose, and calibration waits.
    if (oculusHmd->status != Tracker::Status::Tracking) return;
    head->tracking = true;
    UpdateTarget(head->head.target.get(), oculusHmd.get());
    // The component's pose is the eyes'; the head sits the offset behind them.
    if (engine::Transform* t = head->head.target->transform.get();
        t && oculusHmd->rotationConfidence + oculusHmd->positionConfidence > 0.0f) {
        t->SetRotation(GetTargetRotation(oculusHmd->transform()));
        t->SetPosition(GetTargetPosition(oculusHmd->transform()));
    }
    UpdateNeckTargetFromHead();
    if (!calibrated) {
        // Runs after head and neck are set, so calibration sees the tracked pose. The flag below
        // is set even when calibrateAtStart is off, so switching that on later does not trigger
        // it.
        if (humanoid && humanoid->calibrateAtStart) humanoid->Calibrate();
        calibrated = true;
    }
}

void OculusHead::UpdateCamera() {
    // The main camera is looked up until one is found, then kept.
    if (!cameraTransform)
        if (engine::Camera* camera = engine::Camera::main()) cameraTransform = camera->transform();
    HeadTarget* head = headTarget();
    if (!cameraTransform || !cameraTransform->parent() || !head) return;
    cameraTransform->parent()->SetRotation(head->transform()->rotation());
}

} // namespace Kardel::Humanoid
