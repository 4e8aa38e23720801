#include "avatar/events/ControllerEventHandler.h"

namespace Kardel {

namespace {
constexpr std::string_view kAnimatorPrefix = "SetAnimatorParameter/";
}

ControllerEventHandler::ControllerEventHandler(engine::GameObject*, Type type) : FloatEvent(type) {}

void ControllerEventHandler::SetFloatValue(float value) {
    _floatValue = multiplicationFactor * value;
    bool old = boolValue();
    // A NaN compares false; there is no first-push rule.
    bool now = (old ? value >= floatTriggerLow : value >= floatTriggerHigh) != boolInverse;
    boolChanged = now != old;
    SetBoolValue(now);
    _intValue = TruncateToInt(value);
    Update();
}

void ControllerEventHandler::Update() {
    const std::string& name = functionCall.methodName;
    if (name.size() >= kAnimatorPrefix.size() + 1 && name.compare(0, kAnimatorPrefix.size(), kAnimatorPrefix) == 0) {
        UpdateAnimationParameter();
        return;
    }
    if (functionCall.parameters.empty()) {
        UpdateVoid();
        return;
    }
    switch (P().type) {
    case FunctionCall::ParameterType::Void:
        UpdateVoid();
        break;
    case FunctionCall::ParameterType::Float:
        UpdateFloat();
        break;
    case FunctionCall::ParameterType::Int:
        UpdateInt();
        break;
    case FunctionCall::ParameterType::Bool:
        UpdateBool();
        break;
    case FunctionCall::ParameterType::GameObject:
        UpdateGameObject();
        break;
    case FunctionCall::ParameterType::String:
        UpdateString();
        break;
    default: // Vector3 and Rigidbody run nothing for a controller
        break;
    }
}

} // namespace Kardel
