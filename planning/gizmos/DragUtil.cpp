/*
 * Splits mouse movement into steps along one axis at a time. The four direction tests compare a
 * position with mousePos, and a test that succeeds also moves mousePos there and sets the axis
 * flags. Asking therefore changes state: the same position asked twice gives true, then false.
 */
#include "planning/gizmos/DragUtil.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"

VQ_DEFINE_TYPE(DragUtil)

void DragUtil::Register(engine::TypeInfo& type) {
    type.Field("mouseDragBuffer", &DragUtil::mouseDragBuffer);
    type.Field("changeVertHorizontalDirectionBuffer", &DragUtil::changeVertHorizontalDirectionBuffer);
}

// Moving the reference makes the next step need a full buffer again. One axis flag is set and the
// other cleared, so at most one is on after a step.
void DragUtil::Vertical(const engine::Vector3& m) {
    mousePos = m;
    isDraggingUpDown = true;
    isDraggingLeftRight = false;
    wasMouseMoved = true;
}

void DragUtil::Horizontal(const engine::Vector3& m) {
    mousePos = m;
    isDraggingLeftRight = true;
    isDraggingUpDown = false;
    wasMouseMoved = true;
}

bool DragUtil::IsDragUp(const engine::Vector3& m) {
    // With buffers of 4 and 30 and a reference y of 100, up needs y above 104, or above 134 while
    // a left-right drag is on. Exactly 104 is not enough.
    const float s = isDraggingLeftRight ? changeVertHorizontalDirectionBuffer : 0.0f;
    if (!(m.y > mousePos.y + mouseDragBuffer + s)) return false;
    Vertical(m);
    return true;
}

bool DragUtil::IsDragDown(const engine::Vector3& m) {
    const float s = isDraggingLeftRight ? changeVertHorizontalDirectionBuffer : 0.0f;
    if (!(m.y < mousePos.y - mouseDragBuffer - s)) return false;
    Vertical(m);
    return true;
}

bool DragUtil::IsDragRight(const engine::Vector3& m) {
    const float s = isDraggingUpDown ? changeVertHorizontalDirectionBuffer : 0.0f;
    if (!(m.x > mousePos.x + mouseDragBuffer + s)) return false;
    Horizontal(m);
    return true;
}

bool DragUtil::IsDragLeft(const engine::Vector3& m) {
    const float s = isDraggingUpDown ? changeVertHorizontalDirectionBuffer : 0.0f;
    if (!(m.x < mousePos.x - mouseDragBuffer - s)) return false;
    Horizontal(m);
    return true;
}

bool DragUtil::IsDragUp() { return IsDragUp(engine::Input::mousePosition()); }
bool DragUtil::IsDragDown() { return IsDragDown(engine::Input::mousePosition()); }
bool DragUtil::IsDragRight() { return IsDragRight(engine::Input::mousePosition()); }
bool DragUtil::IsDragLeft() { return IsDragLeft(engine::Input::mousePosition()); }

bool DragUtil::WasMouseMoved() { return WasMouseMoved(engine::Input::mousePosition()); }

bool DragUtil::WasMouseMoved(const engine::Vector3& m) {
    // The first test that succeeds ends the chain, so a diagonal move past both buffers counts as
    // vertical, and its sideways part is lost when the reference moves.
    if (IsDragUp(m) || IsDragDown(m) || IsDragRight(m) || IsDragLeft(m)) {
        wasMouseMoved = false;
        return true;
    }
    // No step was found now, but one taken by an earlier direct call to a direction test is still
    // reported here, once.
    const bool moved = wasMouseMoved;
    wasMouseMoved = false;
    return moved;
}

float DragUtil::ScreenWidthMultiplier() { return static_cast<float>(engine::Screen::width()) / 1920.0f; }

float DragUtil::ScreenHeightMultiplier() { return static_cast<float>(engine::Screen::width()) / 1280.0f; }

engine::Vector3 DragUtil::GetTrueMousePosition(const engine::Vector3& screen) {
    // The casts avoid integer division, which would lose the fraction. On a screen 1920 wide, x
    // 480 becomes 0.25; z passes through unchanged.
    return {screen.x / static_cast<float>(engine::Screen::width()),
            screen.y / static_cast<float>(engine::Screen::height()), screen.z};
}
