#pragma once
// An on-screen stick: pressing and dragging inside its background moves the
// handle and reports a direction with Horizontal and Vertical in −1..1.
// Deflections within the dead zone read as zero; letting go re-centres it.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class JoystickAxis { Both, Horizontal, Vertical };

class Joystick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
    VQ_TYPE(Joystick, Behaviour)

public:
    Joystick() : Behaviour(false) {}
    Joystick(const Joystick& other) = default;
    static void Register(TypeInfo& type);

    // The area the stick moves in (this object's rectangle when unset) and the knob.
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    // How far the knob travels, as a fraction of the background's half size.
    float handleRange = 1.0f;
    JoystickAxis axisOptions = JoystickAxis::Both;

    float DeadZone() const { return deadZone_; }
    void SetDeadZone(float value); // 0..1
    float Horizontal() const { return axisOptions == JoystickAxis::Vertical ? 0.0f : input_.x; }
    float Vertical() const { return axisOptions == JoystickAxis::Horizontal ? 0.0f : input_.y; }
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    // Value zero, knob back in the middle.
    void Recenter();

    void OnPointerDown(PointerEventData& data) override { OnDrag(data); }
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData&) override { Recenter(); }
    void RemapReferences(const ObjectRemap& remap) override {
        remap(background);
        remap(handle);
    }

private:
    RectTransform* Area() const;
    float deadZone_ = 0.0f;
    Vector2 input_;
};

} // namespace engine
