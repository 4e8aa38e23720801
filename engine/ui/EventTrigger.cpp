/*
 * Runs the listeners kept for one event type on an EventTrigger, and registers LayoutElement
 * fields under their names with the type system.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

VQ_DEFINE_TYPE(EventTrigger)
VQ_DEFINE_TYPE(LayoutElement)

bool EventTrigger::Execute(EventTriggerType id, BaseEventData& data) {
    bool any = false;
    // By index: a listener may add entries.
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID != id) continue;
        any = true;
        // Invoke a copy: a listener that adds an entry can make the vector reallocate, which would
        // free the callback while it is running.
        auto callback = triggers[i].callback;
        callback.Invoke(data);
    }
    return any;
}

void LayoutElement::Register(TypeInfo& type) {
    type.Field("minWidth", &LayoutElement::minWidth);
    type.Field("minHeight", &LayoutElement::minHeight);
    type.Field("preferredWidth", &LayoutElement::preferredWidth);
    type.Field("preferredHeight", &LayoutElement::preferredHeight);
    type.Field("ignoreLayout", &LayoutElement::ignoreLayout);
}

} // namespace engine
