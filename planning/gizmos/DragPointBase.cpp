/*
 * Handles the mouse side of a resize handle. Awake has to run first, as it finds the cameras and
 * sets the buffers. SetDataOnPointerDown then records where the press happened, and the inherited
 * DragUtil tests measure drag steps from that position. Resize and IsChildSelected depend only on
 * the camera and the handle's own transform, and do nothing or give false without a camera.
 */
#include "planning/gizmos/DragPointBase.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "planning/views/VoskCamera.h"

VQ_DEFINE_TYPE(DragPointBase)

void DragPointBase::Register(engine::TypeInfo& type) {
    type.Field("zoomFactor", &DragPointBase::zoomFactor);
    type.Method("SetDataPointerUp", &DragPointBase::SetDataPointerUp);
    type.Method("Resize", &DragPointBase::Resize);
}

void DragPointBase::Awake() {
    if (engine::GameObject* camera = engine::GameObject::Find("MainCamera")) {
        cam = camera->GetComponent<engine::Camera>();
        mainCamera = camera->GetComponent<VoskCamera>();
    }
    // These replace the DragUtil defaults of 10 and 0, and any values set before Awake. A drag
    // step must pass 4 pixels, and a switch to the other axis 34.
    mouseDragBuffer = 4;
    changeVertHorizontalDirectionBuffer = 30;
    auto* own = GetComponent<engine::EventTrigger>();
    trigger = own ? own : gameObject()->AddComponent<engine::EventTrigger>();
}

void DragPointBase::SetDataOnPointerDown(const engine::Vector3& direction, engine::GameObject* resizeFrom) {
    directionalVector = direction;
    resizeFromPoint = resizeFrom;
    if (mainCamera) mainCamera->BlockCameraMovement(true);
    isDragging = true;
    mousePos = engine::Input::mousePosition();
    // The direction is local to the handle, so it is turned into world space before the
    // comparison. The dot product of the two unit vectors is a cosine: 1 when the handle points at
    // the camera, 0 when side-on or without a planning camera, and -1 when it points away.
    const engine::Vector3 world = transform()->TransformDirection(direction).normalized();
    const engine::Vector3 toCamera = mainCamera
                                         ? (mainCamera->transform()->position() - transform()->position()).normalized()
                                         : engine::Vector3::zero;
    horizontalAngleToCamera = engine::Vector3::Dot(world, toCamera);
}

void DragPointBase::SetDataPointerUp() {
    isDraggingLeftRight = false;
    isDraggingUpDown = false;
}

void DragPointBase::Resize() {
    if (!cam) return;
    const float d = (cam->transform()->position() - transform()->position()).magnitude();
    // With a zoomFactor of 65, a camera 32.5 away gives scale 0.5; nearer than 19.5 it stays at
    // 0.3, and beyond 65 at 1.
    transform()->SetLocalScale(engine::Vector3::one * std::clamp(d / zoomFactor, 0.3f, 1.0f));
}

bool DragPointBase::IsChildSelected() { return IsChildSelected(engine::Input::mousePosition()); }

bool DragPointBase::IsChildSelected(const engine::Vector3& mouse) {
    if (!cam || transform()->childCount() == 0) return false;
    const engine::GameObject* child = transform()->GetChild(0)->gameObject();
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(cam->ScreenPointToRay(mouse), 5000.0f)) {
        const engine::GameObject* object = hit.collider ? hit.collider->gameObject() : nullptr;
        if (!object) continue;
        // Hits are judged in the order RaycastAll returns them. The match is by name, so the
        // child's name must differ from those of other handles' faces. Another object with "Face"
        // in its name ends the search; anything else is passed over.
        if (object->name == child->name) return true;
        if (object->name.find("Face") != std::string::npos && object != child) return false;
    }
    return false;
}
