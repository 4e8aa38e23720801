#pragma once
// Tells which way the mouse is being dragged: a move past the buffer counts as
// a drag along one axis, and switching to the other axis takes the extra
// switch buffer. The tests without an argument read the mouse.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class DragUtil : public engine::Behaviour {
    VQ_TYPE(DragUtil, engine::Behaviour)

public:
    bool IsDragUp();
    bool IsDragDown();
    bool IsDragRight();
    bool IsDragLeft();
    bool IsDragUp(const engine::Vector3& m);
    bool IsDragDown(const engine::Vector3& m);
    bool IsDragRight(const engine::Vector3& m);
    bool IsDragLeft(const engine::Vector3& m);
    // Whether a drag step happened (asked up, down, right, left) since the last call.
    bool WasMouseMoved();
    bool WasMouseMoved(const engine::Vector3& m);

    // The screen width over 1920.
    static float ScreenWidthMultiplier();
    // The screen width (not its height) over 1280.
    static float ScreenHeightMultiplier();
    // Screen pixels as fractions of the screen (0 to 1).
    static engine::Vector3 GetTrueMousePosition(const engine::Vector3& screen);

    float mouseDragBuffer = 10;                    // pixels
    engine::Vector3 mousePos;                      // reference position, pixels
    float changeVertHorizontalDirectionBuffer = 0; // pixels
    bool isDraggingLeftRight = false, isDraggingUpDown = false;
    bool wasMouseMoved = false;

    static void Register(engine::TypeInfo& type);

private:
    void Vertical(const engine::Vector3& m);
    void Horizontal(const engine::Vector3& m);
};
