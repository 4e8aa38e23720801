#pragma once
// A resize handle dragged with the mouse: keeps the drag direction and the
// point the resize works from, scales itself with the camera distance and
// tells whether the ray under the mouse reaches its own face first. Pressing
// a handle locks the planning camera, so the drag does not also orbit it.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventTrigger.h"
#include "planning/gizmos/DragUtil.h"

class VoskCamera;

class DragPointBase : public DragUtil {
    VQ_TYPE(DragPointBase, DragUtil)

public:
    // Finds "MainCamera" with its camera and planning camera, sets the buffers
    // to 4 and 30 and takes (or adds) the event trigger.
    void Awake() override;

    // Keeps the direction and the fixed point and locks the planning camera.
    void SetDataOnPointerDown(const engine::Vector3& direction, engine::GameObject* resizeFrom);
    // Clears the axis flags; the drag and the camera lock stay.
    void SetDataPointerUp();
    // Scale = camera distance / zoomFactor, kept within 0.3 to 1.
    void Resize();
    bool IsChildSelected();
    bool IsChildSelected(const engine::Vector3& mouse);

    engine::Ref<engine::Camera> cam;
    engine::Ref<VoskCamera> mainCamera; // the planning camera on "MainCamera"
    engine::Ref<engine::EventTrigger> trigger;
    bool isDragging = false;
    float zoomFactor = 65; // metres
    float horizontalAngleToCamera = 0;
    engine::Vector3 directionalVector{0, 0, 1};
    engine::Ref<engine::GameObject> resizeFromPoint;

    static void Register(engine::TypeInfo& type);
};
