/*
 * Steps a bounded integer and pushes the result of each step into counterEvent, whose events run
 * their calls before the step returns.
 */
#include "avatar/events/Counter.h"

#include "avatar/events/EventReader.h"

namespace Kardel {

VQ_DEFINE_TYPE(Counter)

void Counter::Register(engine::TypeInfo& type) {
    // A write through the property lands in SetValue, so it changes the number without running an
    // event.
    type.Property("value", &Counter::value, &Counter::SetValue);
    type.Field("max", &Counter::max);
    type.Field("min", &Counter::min);
    type.JsonField("counterEvent", &Counter::ReadCounterEvent);
    type.Method("Increment", &Counter::Increment);
    type.Method("Decrement", &Counter::Decrement);
}

Counter::Counter() {
    counterEvent.label = "Value Change Event";
    counterEvent.tooltip = "Call functions using counter values\nParameter: the counter value";
    // The position is the EventHandler::Type value, and the reader accepts these texts as
    // eventType.
    counterEvent.eventTypeLabels = {"Never", "On Min", "On Max", "While Min", "While Max", "When Changed", "Always"};
}

void Counter::Increment() {
    if (_value >= max) return;
    // Stored before the push, so a called function that reads the counter sees the new value.
    ++_value;
    counterEvent.SetValue(_value);
}

void Counter::Decrement() {
    if (_value <= min) return;
    --_value;
    counterEvent.SetValue(_value);
}

bool Counter::ReadCounterEvent(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadEvents(json, counterEvent, links, this);
}

void Counter::RemapReferences(const engine::ObjectRemap& remap) { counterEvent.RemapReferences(remap); }

} // namespace Kardel
