/*
 * Update turns the gizmo by the inverse of the camera's rotation, which also carries the labels
 * round; LateUpdate runs afterwards and corrects them.
 */
#include "planning/gizmos/WorldGizmo.h"

#include "engine/render/Camera.h"
#include "planning/views/ViewManager.h"

VQ_DEFINE_TYPE(WorldGizmo)

void WorldGizmo::Register(engine::TypeInfo& type) { type.Field("uiCamera", &WorldGizmo::uiCamera); }

void WorldGizmo::Start() { viewManager = ViewManager::Instance(); }

void WorldGizmo::Update() {
    engine::Camera* camera = viewManager ? viewManager->currentCamera() : nullptr;
    if (!camera) return;
    transform()->SetLocalRotation(engine::Quaternion::Inverse(camera->transform()->rotation()));
}

void WorldGizmo::LateUpdate() {
    engine::Transform* ui = uiCamera.get();
    if (!ui) return;
    const engine::Vector3 c = ui->position();
    for (const auto& label : texts) {
        engine::Transform* t = label.get();
        if (!t) continue;
        const engine::Vector3 p = t->position();
        // The aim point keeps the label's x and y, so only depth counts: label z 5 and camera z
        // -10 give 20, straight away from the camera.
        t->LookAt(engine::Vector3(p.x, p.y, 2 * p.z - c.z), t->up());
        engine::Vector3 angles = t->eulerAngles();
        angles.z = 0;
        t->SetEulerAngles(angles);
    }
}
