#pragma once
// A resize handle dragged with the mouse: keeps the drag direction and the
// point the resize works from, scales itself with the camera distance and
// tells whether the ray under the mouse reaches its own face first. The main
// camera stands in for the planning camera until that exists.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventTrigger.h"
#include "planning/gizmos/DragUtil.h"

class DragPointBase : public DragUtil {
    VQ_TYPE(DragPointBase, DragUtil)

public:
    // Finds "MainCamera", sets the buffers to 4 and 30 and takes (or adds) the event trigger.
    void Awake() override;

    void SetDataOnPointerDown(const engine::Vector3& direction, engine::GameObject* resizeFrom);
    // Clears the axis flags; the drag and the camera lock stay.
    void SetDataPointerUp();
    // Scale = camera distance / zoomFactor, kept within 0.3 to 1.
    void Resize();
    bool IsChildSelected();
    bool IsChildSelected(const engine::Vector3& mouse);

    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::GameObject> mainCamera; // the planning camera's object
    engine::Ref<engine::EventTrigger> trigger;
    bool isDragging = false;
    float zoomFactor = 65; // metres
    float horizontalAngleToCamera = 0;
    engine::Vector3 directionalVector{0, 0, 1};
    engine::Ref<engine::GameObject> resizeFromPoint;

    static void Register(engine::TypeInfo& type);
};
