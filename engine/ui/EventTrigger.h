/*
 * Turns each handler call into a lookup by event type: the override hands its EventTriggerType and
 * data to Execute, which runs the callbacks of the matching entries. Delivery finds the component
 * through the handler interfaces it implements, so what it receives does not depend on what is in
 * triggers. Listeners get the data as BaseEventData and must downcast to read pointer fields.
 * LayoutElement is unrelated to this flow and only holds values.
 */
#pragma once
// Receives every pointer and selection event on its object and relays each to
// the entries of that type, whose listeners are added at run time. Subclasses
// override a handler to act first (and call the base to relay).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine {

enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16
};

// Counts as a handler of all twelve interfaces even when triggers is empty, so
// ExecuteEvents::ExecuteHierarchy stops at this object. For example, with a single PointerClick
// entry here, a scroll sent up the hierarchy from this object ends here, runs nothing, and does
// not reach a scroll handler on the parent.
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
    VQ_TYPE(EventTrigger, Behaviour)

public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Event<BaseEventData&> callback;
    };

    // Passing false opts out of frame callbacks, so GUI::RunPass skips this component; subclasses
    // get the same, as they must construct through here.
    EventTrigger() : Behaviour(false) {}
    EventTrigger(const EventTrigger& other) = default;

    std::vector<Entry> triggers;

    // Every entry of the type, in order; false when there is none.
    bool Execute(EventTriggerType id, BaseEventData& data);

    void OnPointerEnter(PointerEventData& d) override { Execute(EventTriggerType::PointerEnter, d); }
    void OnPointerExit(PointerEventData& d) override { Execute(EventTriggerType::PointerExit, d); }
    void OnPointerDown(PointerEventData& d) override { Execute(EventTriggerType::PointerDown, d); }
    void OnPointerUp(PointerEventData& d) override { Execute(EventTriggerType::PointerUp, d); }
    void OnPointerClick(PointerEventData& d) override { Execute(EventTriggerType::PointerClick, d); }
    void OnInitializePotentialDrag(PointerEventData& d) override {
        Execute(EventTriggerType::InitializePotentialDrag, d);
    }
    void OnBeginDrag(PointerEventData& d) override { Execute(EventTriggerType::BeginDrag, d); }
    void OnDrag(PointerEventData& d) override { Execute(EventTriggerType::Drag, d); }
    void OnEndDrag(PointerEventData& d) override { Execute(EventTriggerType::EndDrag, d); }
    void OnScroll(PointerEventData& d) override { Execute(EventTriggerType::Scroll, d); }
    void OnSelect(BaseEventData& d) override { Execute(EventTriggerType::Select, d); }
    void OnDeselect(BaseEventData& d) override { Execute(EventTriggerType::Deselect, d); }
};

// Size hints for layout; -1 means "not set".
class LayoutElement : public Behaviour {
    VQ_TYPE(LayoutElement, Behaviour)

public:
    LayoutElement() : Behaviour(false) {}
    LayoutElement(const LayoutElement& other) = default;
    static void Register(TypeInfo& type);

    bool ignoreLayout = false;
    // The marker for an unset size is negative so that 0 stays usable as a real size.
    float minWidth = -1.0f, minHeight = -1.0f;
    float preferredWidth = -1.0f, preferredHeight = -1.0f;
    float flexibleWidth = -1.0f, flexibleHeight = -1.0f;
    int layoutPriority = 1;
};

} // namespace engine
