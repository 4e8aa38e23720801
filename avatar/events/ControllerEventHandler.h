#pragma once
// A controller event: an analog or digital input turned into press and
// release with hysteresis (pressed from floatTriggerHigh on, released below
// floatTriggerLow). Its On Change follows the press state for every form, and
// a call without parameters runs the parameterless form.
#include <string>

#include "avatar/events/FloatEvent.h"

namespace engine {
class GameObject;
}

namespace Kardel {

class ControllerEventHandler : public FloatEvent {
public:
    ControllerEventHandler() = default;
    ControllerEventHandler(engine::GameObject* obj, Type type);

    std::string label;       // not read
    std::string stringValue; // not read

    void Update() override;
    // ---- own virtual operations, in slot order ----
    virtual float floatValue() const { return _floatValue / multiplicationFactor; }
    virtual void SetFloatValue(float value);
    virtual float floatValue2() const { return floatValue(); }
    virtual void SetFloatValue2(float value) { SetFloatValue(value); }

protected:
    bool NumericChanged(bool) const override { return boolChanged; }
};

} // namespace Kardel
