/*
 * Delivers events by searching components at the moment of sending, with no registration or cached
 * list. Handlers picks the receivers on one object, Execute calls a function on each, and
 * GetEventHandler climbs the parents to choose the object for ExecuteHierarchy. Constants such as
 * pointerClickHandler adapt each interface method to the common EventFunction signature; passing
 * one to Execute also lets the compiler deduce H, so the caller need not name the interface.
 */
#pragma once
// Handler interfaces for UI events, and their delivery: to the components of
// one object, or to the nearest object up the parent chain that handles the
// event. A component receives events only while active and enabled.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"

namespace engine {

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

// Inheritance from the base is virtual so that a class with many handlers, such as EventTrigger,
// holds one IEventSystemHandler and converts to it without ambiguity.
#define VQ_UI_HANDLER(Name, Method, DataType)                                                                          \
    class Name : public virtual IEventSystemHandler {                                                                  \
    public:                                                                                                            \
        virtual void Method(DataType& eventData) = 0;                                                                  \
    };
VQ_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
VQ_UI_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
VQ_UI_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
VQ_UI_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
VQ_UI_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
VQ_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
VQ_UI_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
VQ_UI_HANDLER(IDragHandler, OnDrag, PointerEventData)
VQ_UI_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
VQ_UI_HANDLER(IScrollHandler, OnScroll, PointerEventData)
VQ_UI_HANDLER(ISelectHandler, OnSelect, BaseEventData)
VQ_UI_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
VQ_UI_HANDLER(ISubmitHandler, OnSubmit, BaseEventData)
#undef VQ_UI_HANDLER

template <class H>
using EventFunction = void (*)(H*, BaseEventData&);

namespace ExecuteEvents {

namespace detail {
// Returns null, after logging an error, when the data is not pointer data; the wrappers below then
// leave the handler uncalled.
inline PointerEventData* AsPointer(BaseEventData& data) {
    auto* p = dynamic_cast<PointerEventData*>(&data);
    if (!p) Debug::LogError("ExecuteEvents: a pointer event was sent without pointer event data");
    return p;
}
} // namespace detail

// The lambda captures nothing, so it converts to the plain function pointer that EventFunction
// needs. If the data has the wrong type the method is skipped, yet Execute still returns true,
// since it counts receivers and not completed calls.
#define VQ_UI_POINTER_FN(var, H, Method)                                                                               \
    inline constexpr EventFunction<H> var = [](H* h, BaseEventData& d) {                                               \
        if (auto* p = detail::AsPointer(d)) h->Method(*p);                                                             \
    };
VQ_UI_POINTER_FN(pointerEnterHandler, IPointerEnterHandler, OnPointerEnter)
VQ_UI_POINTER_FN(pointerExitHandler, IPointerExitHandler, OnPointerExit)
VQ_UI_POINTER_FN(pointerDownHandler, IPointerDownHandler, OnPointerDown)
VQ_UI_POINTER_FN(pointerUpHandler, IPointerUpHandler, OnPointerUp)
VQ_UI_POINTER_FN(pointerClickHandler, IPointerClickHandler, OnPointerClick)
VQ_UI_POINTER_FN(initializePotentialDrag, IInitializePotentialDragHandler, OnInitializePotentialDrag)
VQ_UI_POINTER_FN(beginDragHandler, IBeginDragHandler, OnBeginDrag)
VQ_UI_POINTER_FN(dragHandler, IDragHandler, OnDrag)
VQ_UI_POINTER_FN(endDragHandler, IEndDragHandler, OnEndDrag)
VQ_UI_POINTER_FN(scrollHandler, IScrollHandler, OnScroll)
#undef VQ_UI_POINTER_FN
inline constexpr EventFunction<ISelectHandler> selectHandler = [](ISelectHandler* h, BaseEventData& d) {
    h->OnSelect(d);
};
inline constexpr EventFunction<IDeselectHandler> deselectHandler = [](IDeselectHandler* h, BaseEventData& d) {
    h->OnDeselect(d);
};
inline constexpr EventFunction<ISubmitHandler> submitHandler = [](ISubmitHandler* h, BaseEventData& d) {
    h->OnSubmit(d);
};

// The object's components that handle H and may receive events now.
template <class H>
std::vector<Ref<Component>> Handlers(GameObject* go) {
    // Collected up front as Refs, so handlers may add or destroy components during delivery
    // without disturbing the loop in Execute.
    std::vector<Ref<Component>> out;
    if (!go) return out;
    for (const auto& c : go->components()) {
        if (!dynamic_cast<H*>(c.get())) continue;
        // A component that is not a Behaviour has no enabled state and is kept. The state is read
        // here once, before any handler runs.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        out.emplace_back(c.get());
    }
    return out;
}

// Uses the same list as Execute, so the two agree on what counts as a handler; a null object gives
// false.
template <class H>
bool CanHandleEvent(GameObject* go) {
    return !Handlers<H>(go).empty();
}

// True when some component of the object handled it.
template <class H>
bool Execute(GameObject* target, BaseEventData& data, EventFunction<H> fn) {
    auto handlers = Handlers<H>(target);
    // The cast goes sideways from Component to an interface, which only dynamic_cast can do. It
    // already succeeded for this component in Handlers.
    for (auto& ref : handlers)
        if (Component* c = ref.get()) fn(dynamic_cast<H*>(c), data); // skipped if destroyed by an earlier handler
    // Judged by the list made before the calls, so a handler that destroys its own component still
    // counts.
    return !handlers.empty();
}

// The object or its nearest ancestor that handles H.
template <class H>
GameObject* GetEventHandler(GameObject* root) {
    // The search starts at root itself. If a label without a click handler sits under a button
    // that has one, a click on the label resolves to the button. A null root gives null.
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
        if (CanHandleEvent<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Delivers to the nearest handler up the parent chain; returns it, or null.
template <class H>
GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& data, EventFunction<H> fn) {
    // Just one object receives the event: ancestors above the nearest handler are not told,
    // whatever that handler does with it.
    GameObject* handler = GetEventHandler<H>(root);
    if (handler) Execute(handler, data, fn);
    return handler;
}

} // namespace ExecuteEvents
} // namespace engine
