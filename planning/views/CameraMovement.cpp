/*
 * Moves and turns the object by mouse drags while the toggle is on. Each update handles the
 * right-button slide first and the left-button lift and turn second. Both measure the drag from
 * the shared anchor mousePos, and a slide or a turn moves that anchor to the pointer, so the next
 * one needs a fresh drag beyond the buffer.
 */
#include "planning/views/CameraMovement.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/input/Input.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Selectable.h"

VQ_DEFINE_TYPE(CameraMovement)

namespace {
constexpr float kRotateExtra = 20.0f; // pixels beyond the drag buffer before a left drag acts
}

void CameraMovement::Register(engine::TypeInfo& type) {
    type.Field("mouseDragBuffer", &CameraMovement::mouseDragBuffer);
    type.Field("speed", &CameraMovement::speed);
    type.Field("sensX", &CameraMovement::sensX);
    type.Field("sensY", &CameraMovement::sensY);
}

// With the default buffer of 20 and an anchor at y 100, the pointer must be above 120, or above
// 140 when extra is 20. The other three tests mirror this.
bool CameraMovement::IsDragUp(float extra) const {
    return engine::Input::mousePosition().y > mousePos.y + mouseDragBuffer + extra;
}
bool CameraMovement::IsDragDown(float extra) const {
    return engine::Input::mousePosition().y < mousePos.y - mouseDragBuffer - extra;
}
bool CameraMovement::IsDragRight(float extra) const {
    return engine::Input::mousePosition().x > mousePos.x + mouseDragBuffer + extra;
}
bool CameraMovement::IsDragLeft(float extra) const {
    return engine::Input::mousePosition().x < mousePos.x - mouseDragBuffer - extra;
}

void CameraMovement::Update() {
    // An unset toggle counts as off.
    if (!camereMode || !camereMode->isOn()) return;
    MoveCamera();
    RotateCamera();
}

void CameraMovement::MoveCamera() {
    // Anchors the drag where the right button went down, before the tests below compare against
    // it.
    if (engine::Input::GetMouseButtonDown(1)) mousePos = engine::Input::mousePosition();
    if (!engine::Input::GetMouseButton(1)) return;
    // Scaled by frame time: speed 2 and a frame of 0.02 seconds give a step of 0.04.
    const float step = speed * engine::Time::deltaTime();
    if (IsDragUp(0.0f)) {
        transform()->Translate(engine::Vector3::up * step);
        mousePos = engine::Input::mousePosition();
    } else if (IsDragDown(0.0f)) {
        transform()->Translate(engine::Vector3::down * step);
        mousePos = engine::Input::mousePosition();
    }
    // After a vertical step the anchor already equals the pointer, so neither sideways test passes
    // in the same frame; vertical movement takes precedence in a diagonal drag.
    if (IsDragRight(0.0f)) {
        transform()->Translate(engine::Vector3::left * step);
        mousePos = engine::Input::mousePosition();
    } else if (IsDragLeft(0.0f)) {
        transform()->Translate(engine::Vector3::right * step);
        mousePos = engine::Input::mousePosition();
    }
}

void CameraMovement::RotateCamera() {
    if (!engine::Input::GetMouseButton(0)) return;
    // transform()->up() is already a world direction, so the move is made in world space; in local
    // space the object's rotation would be applied twice. The minus sign lowers the object when
    // the mouse moves up.
    if (IsDragUp(kRotateExtra) || IsDragDown(kRotateExtra))
        transform()->Translate(transform()->up() * (-engine::Input::GetAxis("Mouse Y") * sensY), engine::Space::World);
    const float turn = sensX * engine::Time::deltaTime();
    if (IsDragRight(kRotateExtra))
        transform()->RotateAround(engine::Vector3::zero, engine::Vector3::up, turn);
    else if (IsDragLeft(kRotateExtra))
        transform()->RotateAround(engine::Vector3::zero, engine::Vector3::down, turn);
    else
        return;
    // Reached only after a turn. A purely vertical drag returns above and keeps its anchor, so the
    // lift goes on while the pointer stays beyond the buffer.
    mousePos = engine::Input::mousePosition();
}
