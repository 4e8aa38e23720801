#pragma once
// A free camera for scenes that want one: while its toggle is on, a right
// drag slides the object along its own axes and a left drag lifts it and
// turns it about the world origin.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Toggle;
class EventTrigger;
} // namespace engine

class CameraMovement : public engine::Behaviour {
    VQ_TYPE(CameraMovement, engine::Behaviour)

public:
    void Update() override;
    void MoveCamera();
    void RotateCamera();
    // The mouse is more than the drag buffer plus extra pixels away from mousePos.
    bool IsDragUp(float extra) const;
    bool IsDragDown(float extra) const;
    bool IsDragLeft(float extra) const;
    bool IsDragRight(float extra) const;

    engine::Ref<engine::Toggle> camereMode;    // set in the scene
    engine::Ref<engine::EventTrigger> trigger; // not used
    engine::Vector3 mousePos;
    float mouseDragBuffer = 20.0f;                                    // pixels
    float speed = 2.0f;                                               // metres per second
    float minX = -360.0f, maxX = 360.0f, minY = -45.0f, maxY = 45.0f; // not used
    float sensX = 100.0f, sensY = 100.0f;

    static void Register(engine::TypeInfo& type);
};
