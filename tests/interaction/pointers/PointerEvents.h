/*
 * Each handler passes a short label to one shared method, which stores the input module that
 * delivered the event and appends a line to a list supplied from outside. Several recorders may
 * point at the same list, and the order of events across objects then reads as one sequence. The
 * list has to be attached before the first event of interest, because earlier ones leave no line.
 */
#pragma once
// Records every UI event an object receives as "<object>:<event>".
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/ExecuteEvents.h"

namespace vqtest {

class PointerEvents : public engine::Behaviour,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler,
                      public engine::ISelectHandler,
                      public engine::IDeselectHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
public:
    PointerEvents() : engine::Behaviour(false) {}
    // Borrowed, so the list must outlive the component; null switches off the log only.
    std::vector<std::string>* out = nullptr;
    engine::BaseInputModule* lastModule = nullptr;

    // The module is stored even without a list. An object named "Button" that gets "down" adds
    // "Button:down".
    void Note(const char* what, engine::BaseEventData& d) {
        lastModule = d.currentInputModule();
        if (out) out->push_back(gameObject()->name + ":" + what);
    }
    void OnPointerEnter(engine::PointerEventData& d) override { Note("enter", d); }
    void OnPointerExit(engine::PointerEventData& d) override { Note("exit", d); }
    void OnPointerDown(engine::PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(engine::PointerEventData& d) override { Note("up", d); }
    void OnPointerClick(engine::PointerEventData& d) override { Note("click", d); }
    void OnSelect(engine::BaseEventData& d) override { Note("select", d); }
    void OnDeselect(engine::BaseEventData& d) override { Note("deselect", d); }
    void OnBeginDrag(engine::PointerEventData& d) override { Note("begindrag", d); }
    void OnDrag(engine::PointerEventData& d) override { Note("drag", d); }
    void OnEndDrag(engine::PointerEventData& d) override { Note("enddrag", d); }
};

using Events = std::vector<std::string>;

} // namespace vqtest
