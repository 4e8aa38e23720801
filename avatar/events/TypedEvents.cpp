// The value setters and own update variants of the typed events.
#include "avatar/events/BoolEvent.h"
#include "avatar/events/FloatEvent.h"
#include "avatar/events/GameObjectEvent.h"
#include "avatar/events/IntEventHandler.h"
#include "avatar/events/Vector3Event.h"

namespace Kardel {

namespace {
// An object waiting for destruction is treated like null.
bool Alive(const engine::GameObject* go) { return go && !go->isPendingDestroy(); }
} // namespace

// The change is worked out before SetBoolValue overwrites the old state. The numbers follow the
// inverted state: with boolInverse set, a pushed true is stored as false, 0 and 0.0.
void BoolEvent::SetValue(bool value) {
    bool now = value != boolInverse;
    boolChanged = now != boolValue();
    SetBoolValue(now);
    _intValue = now ? 1 : 0;
    _floatValue = now ? 1.0f : 0.0f;
    Update();
}

// The call runs if Holds accepts the change flag. Its argument is the event's own value when
// FromEvent() is true, otherwise the constant kept in P().
void BoolEvent::UpdateInt() {
    if (Holds(NumericChanged(intChanged))) functionCall.Execute(FromEvent() ? _intValue : P().intConstant);
}

void BoolEvent::UpdateFloat() {
    if (Holds(NumericChanged(intChanged))) functionCall.Execute(FromEvent() ? _floatValue : P().floatConstant);
}

void IntEventHandler::SetValue(int value) {
    bool old = boolValue();
    // The hysteresis works on the raw state, then the result is inverted.
    const bool wasOn = old != boolInverse;
    // Low values switch the raw state on. With levels 2 and 5, a push of 2 turns it on, 4 keeps it
    // on, 5 turns it off, and 4 then leaves it off until 2 is reached again.
    bool now = (wasOn ? value < intTriggerHigh : value <= intTriggerLow) != boolInverse;
    // The first push always counts as a change.
    boolChanged = !initialized || now != old;
    initialized = true;
    SetBoolValue(now);
    // A push counts as a numeric change even when it repeats the last number.
    intChanged = true;
    // With bounds 0 and 10, a push of 12 is stored as 10 and one of -3 as 0. Just the int is
    // clamped: the float below and the trigger levels above use the number as it was pushed.
    _intValue = value < minValue ? minValue : std::min(value, maxValue);
    floatChanged = true;
    _floatValue = static_cast<float>(value);
    Update();
}

void IntEventHandler::UpdateInt() {
    if (Holds(intChanged)) functionCall.Execute(FromEvent() ? _intValue : P().intConstant);
}

void IntEventHandler::UpdateFloat() {
    if (Holds(intChanged)) functionCall.Execute(FromEvent() ? _floatValue : P().floatConstant);
}

void FloatEvent::SetValue(float value) {
    bool old = boolValue();
    // The hysteresis works on the raw state, then the result is inverted. A NaN compares false.
    const bool wasOn = old != boolInverse;
    // Unlike the int version, the high level itself still holds the state: with 0.25 and 0.75, a
    // push of 0.2 turns it on, 0.75 keeps it on, 0.8 turns it off, and 0.5 then leaves it off.
    bool now = (wasOn ? value <= floatTriggerHigh : value <= floatTriggerLow) != boolInverse;
    boolChanged = !initialized || now != old;
    initialized = true;
    SetBoolValue(now);
    floatChanged = true;
    // The factor affects just the stored float: with a factor of 10, a push of 0.5 stores 5, while
    // the trigger levels and the int work from the 0.5.
    _floatValue = multiplicationFactor * value;
    intChanged = true;
    _intValue = TruncateToInt(value);
    Update();
}

void FloatEvent::UpdateInt() {
    if (Holds(NumericChanged(intChanged))) functionCall.Execute(FromEvent() ? _intValue : P().intConstant);
}

void FloatEvent::UpdateFloat() {
    if (Holds(NumericChanged(intChanged))) functionCall.Execute(FromEvent() ? _floatValue : P().floatConstant);
}

void FloatEvent::UpdateStringFloat(std::string_view s) {
    if (Holds(NumericChanged(floatChanged)))
        functionCall.ExecuteString(s, FromEvent() ? _floatValue : P().floatConstant);
}

void FloatEvent::UpdateStringInt(std::string_view s) {
    if (Holds(NumericChanged(intChanged))) functionCall.ExecuteString(s, FromEvent() ? _intValue : P().intConstant);
}

void Vector3Event::SetValue(const engine::Vector3& value) {
    engine::Vector3 d = value - _vectorValue;
    // Compares squared lengths, so 1e-10 means a distance of 0.00001. The difference is to the
    // previous push, not to the last reported change, and must be taken before _vectorValue is
    // replaced.
    vectorChanged = d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f;
    _vectorValue = value;
    Update();
}

void Vector3Event::UpdateVector3() {
    const engine::Vector3& v = _vectorValue;
    bool active = v.x * v.x + v.y * v.y + v.z * v.z > 0.0f;
    // A length above zero stands in for the bool state, and vectorChanged serves as both change
    // flags.
    if (CheckCondition(active, vectorChanged, vectorChanged)) functionCall.Execute(_vectorValue);
}

engine::GameObject* GameObjectEvent::value() const {
    engine::GameObject* go = gameObject.get();
    return Alive(go) ? go : nullptr;
}

void GameObjectEvent::SetValue(engine::GameObject* pushed) {
    engine::GameObject* now = Alive(pushed) ? pushed : nullptr;
    bool active = (now != nullptr) != boolInverse;
    boolChanged = active != boolValue();
    SetBoolValue(active);
    // Must come before the assignment, as value() still gives the former object here, or null if
    // that has died since. A null pushed after such a death is therefore no object change, but
    // boolChanged reports it, because the stored state was still that of a living object.
    objectChanged = now != value();
    gameObject = now;
    Update();
}

void GameObjectEvent::UpdateGameObject() {
    if (Holds(objectChanged)) functionCall.Execute(FromEvent() ? value() : P().gameObjectConstant.get());
}

} // namespace Kardel
