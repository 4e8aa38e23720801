#include "avatar/events/ControllerEventHandler.h"

namespace Kardel {

namespace {
constexpr std::string_view kAnimatorPrefix = "SetAnimatorParameter/";
}

ControllerEventHandler::ControllerEventHandler(engine::GameObject*, Type type) : FloatEvent(type) {}

void ControllerEventHandler::SetFloatValue(float value) {
    _floatValue = multiplicationFactor * value;
    bool old = boolValue();
    // The hysteresis works on the raw state, then the result is inverted. A
    // NaN compares false; there is no first-push rule.
    const bool wasOn = old != boolInverse;
    bool now = (wasOn ? value >= floatTriggerLow : value >= floatTriggerHigh) != boolInverse;
    boolChanged = now != old;
    SetBoolValue(now);
    _intValue = TruncateToInt(value);
    Update();
}

void ControllerEventHandler::Update() {
    const std::string& name = functionCall.methodName;
    const bool animatorCall =
        name.size() >= kAnimatorPrefix.size() + 1 && name.compare(0, kAnimatorPrefix.size(), kAnimatorPrefix) == 0;
    // Vector3 and Rigidbody parameters run nothing for a controller.
    if (!animatorCall && !functionCall.parameters.empty() &&
        (P().type == FunctionCall::ParameterType::Vector3 || P().type == FunctionCall::ParameterType::Rigidbody))
        return;
    EventHandler::Update();
}

} // namespace Kardel
