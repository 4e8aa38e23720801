#include "tracking/xr/PawnEngineCamera.h"

#include <algorithm>

#include "avatar/pawn/PawnControl.h"
#include "avatar/pawn/PawnHead.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/xr/XRSettings.h"
#include "tracking/xr/ScreenFader.h"

namespace Kardel {

using engine::Quaternion;
using engine::Vector3;

namespace {

Pawn::PawnHead* HeadOf(const Sensor& sensor) { return dynamic_cast<Pawn::PawnHead*>(sensor.target.get()); }

engine::Camera* ChildCamera(engine::Transform* t) {
    return t ? t->gameObject()->GetComponentInChildren<engine::Camera>(true) : nullptr;
}

engine::Camera* NewCamera(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(PawnEngineCamera::cameraName);
    go->tag = engine::Camera::kMainCameraTag;
    auto* camera = go->AddComponent<engine::Camera>();
    camera->nearClipPlane = 0.1f;
    go->transform()->SetParent(parent, false);
    go->AddComponent<engine::AudioListener>();
    return camera;
}

} // namespace

void PawnEngineCamera::Start(engine::Transform* targetTransform) {
    Sensor::Start(targetTransform);
    Pawn::PawnHead* head = HeadOf(*this);
    Pawn::PawnControl* pawn = head ? head->pawn() : nullptr;
    tracker = pawn ? pawn->engineTracker.get() : nullptr;
    Sensor::tracker = tracker;
    if (enabled && EngineTracker::xrDevice() != EngineTracker::XRDeviceType::None) Detach();
}

void PawnEngineCamera::Detach() {
    if (sensorTransform && tracker && tracker->trackerTransform)
        sensorTransform->SetParent(tracker->trackerTransform.get(), true);
}

void PawnEngineCamera::Update() {
    if (!enabled) return;
    if (EngineTracker::xrDevice() != EngineTracker::XRDeviceType::None) UpdateStatus();
    if (status() != Tracker::Status::Tracking || calibrated) return;
    Pawn::PawnHead* head = HeadOf(*this);
    Pawn::PawnControl* pawn = head ? head->pawn() : nullptr;
    // Until the pawn calibrates at start, the check repeats every frame.
    if (pawn && pawn->calibrateAtStart) {
        pawn->Calibrate();
        calibrated = true;
    }
}

void PawnEngineCamera::UpdateStatus() {
    SetStatus(Tracker::Status::Unavailable);
    engine::InputTracking::GetNodeStates(nodeStates);
    for (const engine::XRNodeState& state : nodeStates)
        if (state.nodeType == engine::XRNode::Head)
            SetStatus(state.tracked ? Tracker::Status::Tracking : Tracker::Status::Present);
}

engine::Camera* PawnEngineCamera::CheckCamera(Pawn::PawnHead* head) {
    if (!head) return nullptr;
    if (head->engineCamera && head->engineCamera->enabled) return StaticAddCamera(head);
    RemoveCamera(head);
    return nullptr;
}

engine::Camera* PawnEngineCamera::StaticAddCamera(Pawn::PawnHead* head) {
    if (!head) return nullptr;
    if (engine::Camera* existing = ChildCamera(head->transform())) return existing;
    engine::Camera* camera = NewCamera(head->transform());
    Pawn::PawnControl* pawn = head->pawn();
    camera->transform()->SetLocalPositionAndRotation(Vector3(0.0f, 0.0f, pawn ? pawn->radius() : 0.0f),
                                                     Quaternion::identity);
    if (head->engineCamera) head->engineCamera->sensorTransform = camera->transform();
    return camera;
}

engine::Transform* PawnEngineCamera::AddCamera() {
    engine::Camera* camera = StaticAddCamera(HeadOf(*this));
    return camera ? camera->transform() : nullptr;
}

engine::Camera* PawnEngineCamera::AddCamera(engine::Transform* targetTransform) {
    if (!targetTransform) return nullptr;
    if (engine::Camera* existing = ChildCamera(targetTransform)) return existing;
    engine::Camera* camera = NewCamera(targetTransform);
    camera->transform()->SetLocalPosition(Vector3::zero);
    camera->transform()->SetRotation(Quaternion::Euler(0.0f, targetTransform->eulerAngles().y, 0.0f));
    return camera;
}

void PawnEngineCamera::RemoveCamera(Pawn::PawnHead* head) {
    if (head) RemoveCamera(head->transform());
}

void PawnEngineCamera::RemoveCamera(engine::Transform* targetTransform) {
    // Play is always on in this system, so destruction waits for the frame's end.
    if (engine::Camera* camera = ChildCamera(targetTransform)) engine::Object::Destroy(camera->gameObject());
}

void PawnEngineCamera::InitFader() {
    if (!sensorTransform || ScreenFader::Find(sensorTransform.get())) return;
    engine::Camera* camera = sensorTransform->gameObject()->GetComponent<engine::Camera>();
    engine::Renderer* renderer =
        ScreenFader::Create(sensorTransform.get(), camera ? camera->nearClipPlane : engine::Camera().nearClipPlane);
    if (!renderer) return;
    fadeMaterial = renderer->sharedMaterial();
    renderer->SetEnabled(true);
}

void PawnEngineCamera::Fader(float f) {
    if (fadeMaterial) fadeMaterial->SetColor(engine::Color(0.0f, 0.0f, 0.0f, std::clamp(f, 0.0f, 1.0f)));
}

} // namespace Kardel
