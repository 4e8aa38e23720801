/*
 * Declares the event handler for int values, with OnChange as its default type; the current value
 * lives in the base class field _intValue, and int and float updates are overridden.
 */
#pragma once
#include "avatar/events/EventHandler.h"

namespace Kardel {

class IntEventHandler : public EventHandler {
public:
    IntEventHandler() : EventHandler(Type::OnChange) {}
    explicit IntEventHandler(Type type) : EventHandler(type) {}

    int minValue = 0;
    int maxValue = 0;
    int intTriggerLow = 0;
    int intTriggerHigh = 1;
    int multiplicationFactor = 1; // not read

    virtual int value() const { return _intValue; }
    virtual void SetValue(int value);

    using EventHandler::UpdateString;
    void UpdateInt() override;
    void UpdateFloat() override;
};

} // namespace Kardel
