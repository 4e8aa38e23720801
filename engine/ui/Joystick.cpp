/*
 * Turns a pointer position into a stick deflection. The screen point is taken into the area's
 * local space, divided by the half size, limited by axis, dead zone and unit length, then stored
 * and used to place the knob.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

VQ_DEFINE_TYPE(Joystick)

void Joystick::Register(TypeInfo& type) {
    type.Property("DeadZone", &Joystick::DeadZone, &Joystick::SetDeadZone);
    type.Field("handleRange", &Joystick::handleRange);
    type.Method("Recenter", &Joystick::Recenter);
}

void Joystick::SetDeadZone(float value) { deadZone_ = std::clamp(value, 0.0f, 1.0f); }

RectTransform* Joystick::Area() const {
    if (RectTransform* b = background.get()) return b;
    return GetComponent<RectTransform>();
}

void Joystick::OnDrag(PointerEventData& data) {
    RectTransform* area = Area();
    if (!area) return;
    Canvas* canvas = GetComponentInParent<Canvas>();
    Camera* camera = canvas ? canvas->eventCamera() : nullptr;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, data.position, camera, local)) return;
    Rect r = area->rect();
    Vector2 radius = r.size() * 0.5f;
    // A rectangle with no width or height would make the divisions below divide by zero, so the
    // last input is kept.
    if (radius.x <= 0.0f || radius.y <= 0.0f) return;
    // From the rectangle's centre, in units of its half size.
    Vector2 centre = r.center();
    Vector2 v((local.x - centre.x) / radius.x, (local.y - centre.y) / radius.y);
    if (axisOptions == JoystickAxis::Horizontal) v.y = 0.0f;
    if (axisOptions == JoystickAxis::Vertical) v.x = 0.0f;
    float m = v.magnitude();
    // The dead zone cuts without rescaling: at 0.2, a pull of 0.2 reads zero and one of 0.21 reads
    // 0.21. Longer pulls shrink to length 1, so (3, 4) becomes (0.6, 0.8).
    if (m <= deadZone_)
        v = Vector2::zero;
    else if (m > 1.0f)
        v = v * (1.0f / m);
    input_ = v;
    if (RectTransform* h = handle.get()) h->SetAnchoredPosition(Vector2::Scale(input_, radius) * handleRange);
}

void Joystick::Recenter() {
    input_ = Vector2::zero;
    if (RectTransform* h = handle.get()) h->SetAnchoredPosition(Vector2::zero);
}

} // namespace engine
