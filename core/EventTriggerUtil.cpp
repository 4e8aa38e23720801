/*
 * Adds, removes and fires callbacks in the entry list of an event trigger. Adding and removing
 * work on the first entry of a type, while InvokeEvent runs through all entries of it.
 */
#include "core/EventTriggerUtil.h"

namespace {
// The result points into the trigger's own list, so use it before entries are added or cleared.
// Null means no entry of the type.
engine::EventTrigger::Entry* FirstOf(engine::EventTrigger& trigger, engine::EventTriggerType type) {
    for (auto& entry : trigger.triggers)
        if (entry.eventID == type) return &entry;
    return nullptr;
}
} // namespace

int EventTriggerUtil::AddListener(engine::EventTrigger& trigger, engine::EventTriggerType type, Callback callback) {
    engine::EventTrigger::Entry* entry = FirstOf(trigger, type);
    if (!entry) {
        trigger.triggers.emplace_back();
        entry = &trigger.triggers.back();
        entry->eventID = type;
    }
    return entry->callback.AddListener(std::move(callback));
}

void EventTriggerUtil::RemoveListener(engine::EventTrigger& trigger, engine::EventTriggerType type, int id) {
    if (auto* entry = FirstOf(trigger, type)) entry->callback.RemoveListener(id);
}

void EventTriggerUtil::RemoveListener(engine::EventTrigger& trigger, engine::EventTriggerType type) {
    if (auto* entry = FirstOf(trigger, type)) entry->callback.RemoveAllListeners();
    trigger.triggers.clear();
}

bool EventTriggerUtil::InvokeEvent(engine::EventTrigger& trigger, engine::EventTriggerType type,
                                   engine::BaseEventData& data) {
    bool any = false;
    for (auto& entry : trigger.triggers)
        if (entry.eventID == type) {
            entry.callback.Invoke(data);
            any = true;
        }
    // True says that an entry exists, even if its callbacks have all been removed.
    return any;
}
