#pragma once
#include "avatar/events/EventHandler.h"

namespace Kardel {

class BoolEvent : public EventHandler {
public:
    BoolEvent() = default;
    explicit BoolEvent(Type type) : EventHandler(type) {}

    bool value() const { return boolValue(); }
    void SetValue(bool value);

    // Keeps only the type; the event has no place for the action.
    template <class Action>
    void SetMethod(Type newEventType, Action&&) {
        eventType = newEventType;
    }

    using EventHandler::UpdateString;
    void UpdateInt() override;
    void UpdateFloat() override;

protected:
    bool NumericChanged(bool) const override { return boolChanged; }
};

} // namespace Kardel
