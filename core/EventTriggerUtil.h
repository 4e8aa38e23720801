#pragma once
// Listener table of a pointer event trigger: the first entry of a type holds its callbacks.
#include <functional>

#include "engine/ui/EventTrigger.h"

struct EventTriggerUtil {
    using Callback = std::function<void(engine::BaseEventData&)>;
    // Appends an entry of the type when there is none; returns the listener id.
    static int AddListener(engine::EventTrigger& trigger, engine::EventTriggerType type, Callback callback);
    // Removes the listener from the first entry of the type.
    static void RemoveListener(engine::EventTrigger& trigger, engine::EventTriggerType type, int id);
    // Without a listener: clears the first entry of the type, then every entry.
    static void RemoveListener(engine::EventTrigger& trigger, engine::EventTriggerType type);
    // Invokes every entry of the type; true when there was at least one.
    static bool InvokeEvent(engine::EventTrigger& trigger, engine::EventTriggerType type, engine::BaseEventData& data);
};
