/*
 * Decides on each push whether an event's call runs, and with which argument. Update picks a form
 * from the method name and the first parameter; that form asks Holds, which applies the event type
 * to the stored active and changed flags, and then executes the call. The flags must therefore be
 * up to date before Update is called.
 */
#include "avatar/events/EventHandler.h"

#include <cmath>
#include <limits>

namespace Kardel {

namespace {
constexpr std::string_view kAnimatorPrefix = "SetAnimatorParameter/";
// Lets P() return a reference even when the call has no parameters.
const FunctionCall::Parameter kNoParameter;
} // namespace

int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // The largest int has no exact float, so the bound is 2 to the power 31, the first float above
    // the range. Converting a value outside the int range is undefined, hence the tests before the
    // cast.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

const FunctionCall::Parameter& EventHandler::P() const {
    const auto* p = functionCall.firstParameter();
    return p ? *p : kNoParameter;
}

bool EventHandler::FromEvent() const { return P().fromEvent; }

// A push that turns the state on (active and changed) satisfies OnStart and WhileActive; the next
// push with the same state satisfies only WhileActive of the two. OnChange looks at valueChanged
// alone, which each form supplies.
bool EventHandler::CheckCondition(bool active, bool changed, bool valueChanged) const {
    switch (eventType) {
    case Type::Never:
        return false;
    case Type::OnStart:
        return active && changed;
    case Type::OnEnd:
        return changed && !active;
    case Type::WhileActive:
        return active;
    case Type::WhileInactive:
        return !active;
    case Type::OnChange:
        return valueChanged;
    case Type::Continuous:
        return true;
    }
    return false;
}

bool EventHandler::isDead() const {
    const engine::GameObject* go = functionCall.targetGameObject.get();
    return !go || go->isPendingDestroy();
}

void EventHandler::Update() {
    const std::string& name = functionCall.methodName;
    // At least one character must follow the prefix; the bare prefix is treated as an ordinary
    // method name.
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
    case FunctionCall::ParameterType::Vector3:
        UpdateVector3();
        break;
    case FunctionCall::ParameterType::GameObject:
        UpdateGameObject();
        break;
    case FunctionCall::ParameterType::Rigidbody:
        UpdateRigidbody();
        break;
    case FunctionCall::ParameterType::String:
        UpdateString();
        break;
    }
}

void EventHandler::UpdateAnimationParameter() {
    // A view into methodName, valid only while that string is unchanged.
    std::string_view n = std::string_view(functionCall.methodName).substr(kAnimatorPrefix.size());
    // Without parameters the call counts as Void: it fires the trigger.
    switch (functionCall.parameters.empty() ? FunctionCall::ParameterType::Void : P().type) {
    case FunctionCall::ParameterType::Void:
        UpdateString(n);
        break;
    case FunctionCall::ParameterType::Float:
        UpdateStringFloat(n);
        break;
    case FunctionCall::ParameterType::Int:
        UpdateStringInt(n);
        break;
    case FunctionCall::ParameterType::Bool:
        UpdateStringBool(n);
        break;
    // Vector3, GameObject, Rigidbody and String have no animator form, so nothing runs.
    default:
        break;
    }
}

void EventHandler::UpdateVoid() {
    if (Holds(boolChanged)) functionCall.Execute(FunctionCall::Networking::No);
}
void EventHandler::UpdateBool() {
    if (Holds(boolChanged))
        functionCall.Execute(FromEvent() ? boolValue() : P().boolConstant, FunctionCall::Networking::No);
}
void EventHandler::UpdateInt() {
    // Only OnChange follows the numeric flag; OnStart and OnEnd still need boolChanged. This base
    // form passes the constant and does not look at fromEvent.
    if (Holds(NumericChanged(intChanged))) functionCall.Execute(P().intConstant);
}
void EventHandler::UpdateFloat() {
    if (Holds(NumericChanged(floatChanged))) functionCall.Execute(P().floatConstant);
}
void EventHandler::UpdateString() {
    if (Holds(boolChanged)) functionCall.Execute(std::string_view(P().stringConstant), false);
}
void EventHandler::UpdateVector3() {
    // Passing true makes OnChange run on every push here, as in the GameObject and Rigidbody
    // forms.
    if (Holds(true)) functionCall.Execute(P().vector3Constant);
}
void EventHandler::UpdateGameObject() {
    if (Holds(true)) functionCall.Execute(P().gameObjectConstant.get());
}
void EventHandler::UpdateRigidbody() {
    if (Holds(true)) functionCall.Execute(P().rigidbodyConstant.get());
}
void EventHandler::UpdateString(std::string_view s) {
    if (Holds(boolChanged)) functionCall.Execute(s, false);
}
void EventHandler::UpdateStringBool(std::string_view s) {
    if (Holds(boolChanged)) functionCall.ExecuteString(s, FromEvent() ? boolValue() : P().boolConstant);
}
void EventHandler::UpdateStringFloat(std::string_view s) {
    if (Holds(NumericChanged(floatChanged))) functionCall.ExecuteString(s, P().floatConstant);
}
void EventHandler::UpdateStringInt(std::string_view s) {
    if (Holds(NumericChanged(intChanged))) functionCall.ExecuteString(s, P().intConstant);
}

} // namespace Kardel
