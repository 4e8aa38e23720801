/*
 * Turns mouse movement and buttons into list values once per frame, with movement summed and
 * buttons passed as 0 or 1.
 */
#include "tracking/input/MouseInput.h"

#include "avatar/events/EventReader.h"
#include "engine/input/Input.h"

namespace Kardel {

VQ_DEFINE_TYPE(MouseInput)

void MouseInput::Register(engine::TypeInfo& type) { type.JsonField("mouseInputEvents", &MouseInput::ReadLists); }

bool MouseInput::ReadLists(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadControllerLists(json, mouseInputEvents, links, this);
}

// The order here is the contract with Update, which addresses the lists by index.
MouseInput::MouseInput()
    : mouseInputEvents{ControllerEventHandlers(0, "Mouse Vertical"), ControllerEventHandlers(1, "Mouse Horizontal"),
                       ControllerEventHandlers(2, "Mouse Scroll"),   ControllerEventHandlers(3, "Left Button"),
                       ControllerEventHandlers(4, "Middle button"),  ControllerEventHandlers(5, "Right Button")} {}

void MouseInput::Update() {
    using engine::Input;
    auto& e = mouseInputEvents;
    // Vertical movement is subtracted, unlike the other two axes: a value of 1 and an axis of 0.25
    // give 0.75.
    e[0].SetFloatValue(e[0].floatValue() - Input::GetAxis("Mouse Y"));
    e[1].SetFloatValue(e[1].floatValue() + Input::GetAxis("Mouse X"));
    e[2].SetFloatValue(e[2].floatValue() + Input::GetAxis("Mouse ScrollWheel"));
    e[3].SetFloatValue(Input::GetMouseButton(0) ? 1.0f : 0.0f);
    // Engine button 2 is the middle one and 1 the right one, so the indices cross over here.
    e[4].SetFloatValue(Input::GetMouseButton(2) ? 1.0f : 0.0f);
    e[5].SetFloatValue(Input::GetMouseButton(1) ? 1.0f : 0.0f);
}

} // namespace Kardel
