#pragma once
// The events bound to one controller input, and the keyboard form. The
// controller input and a zone or handle that lends its events share the
// layout of ten lists per side (ids 0 to 9).
#include <array>
#include <string>

#include "avatar/events/ControllerEventHandler.h"
#include "avatar/events/EventHandlers.h"

namespace Kardel {

class ControllerEventHandlers : public EventHandlers<ControllerEventHandler> {
public:
    static const std::array<std::string, 7> controllerEventTypeLabels;

    ControllerEventHandlers() { eventTypeLabels = controllerEventTypeLabels; }
    ControllerEventHandlers(int listId, std::string listLabel) : ControllerEventHandlers() {
        id = listId;
        label = std::move(listLabel);
    }

    std::string defaultParameterProperty; // not read

    float floatValue() const { return events.empty() ? 0.0f : events.front()->floatValue(); }
    void SetFloatValue(float v) {
        PushAll([v](ControllerEventHandler& e) { e.SetFloatValue(v); });
    }

    // Removes from every list the events whose call has no target object.
    template <size_t N>
    static void Cleanup(std::array<ControllerEventHandlers, N>& eventHandlers) {
        for (auto& list : eventHandlers) std::erase_if(list.events, [](const auto& e) { return e->isDead(); });
    }
    // The first event's type becomes Never.
    void Clear();
    // The first event's first parameter becomes Bool and the event gets the
    // type; the action is not kept.
    template <class Action>
    void SetMethod(EventHandler::Type eventType, Action&&) {
        if (events.empty()) return;
        auto& e = *events.front();
        if (e.functionCall.parameters.empty()) e.functionCall.AddParameter();
        e.functionCall.parameters.front().type = FunctionCall::ParameterType::Bool;
        e.eventType = eventType;
    }

    // The label of list `id` of the ten-list layout ("Left Vertical" …).
    static std::string LayoutLabel(bool left, int id);
    static std::array<ControllerEventHandlers, 10> Layout(bool left);
};

class KeyboardEventHandlers : public ControllerEventHandlers {
public:
    int keyCode = 0; // a keyboard key
};

} // namespace Kardel
