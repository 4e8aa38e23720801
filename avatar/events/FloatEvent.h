/*
 * Declares the event handler for float values: the current value lives in the base class field
 * _floatValue, and the overrides take int, float and text-with-number updates.
 */
#pragma once
#include "avatar/events/EventHandler.h"

namespace Kardel {

class FloatEvent : public EventHandler {
public:
    // Keeps the event type the base class defaults to, where IntEventHandler and GameObjectEvent
    // choose OnChange.
    FloatEvent() = default;
    explicit FloatEvent(Type type) : EventHandler(type) {}

    float floatParameter = 0.0f; // not read
    float floatTriggerLow = 0.1f;
    float floatTriggerHigh = 0.9f;
    float multiplicationFactor = 1.0f;
    int intTriggerLow = 0;  // not read
    int intTriggerHigh = 1; // not read

    virtual float value() const { return _floatValue; }
    virtual void SetValue(float value);

    using EventHandler::UpdateString;
    void UpdateInt() override;
    void UpdateFloat() override;
    void UpdateStringFloat(std::string_view s) override;
    void UpdateStringInt(std::string_view s) override;
};

} // namespace Kardel
