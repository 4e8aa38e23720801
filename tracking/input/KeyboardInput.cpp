/*
 * Polls the configured keys once per frame and passes their state to the event lists loaded from
 * the scene.
 */
#include "tracking/input/KeyboardInput.h"

#include "avatar/events/EventReader.h"
#include "engine/input/Input.h"

namespace Kardel {

VQ_DEFINE_TYPE(KeyboardInput)

void KeyboardInput::Register(engine::TypeInfo& type) { type.JsonField("keyboardHandlers", &KeyboardInput::ReadLists); }

bool KeyboardInput::ReadLists(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadKeyboardLists(json, keyboardHandlers, links, this);
}

const std::array<std::string, 7> KeyboardInput::eventTypeLabels = {"Never",    "On Press",  "On Release", "While Down",
                                                                   "While Up", "On Change", "Continuous"};

void KeyboardInput::Update() {
    // Taken by reference, so the value lands in the stored list and not in a copy. With no lists
    // configured the loop does nothing.
    for (KeyboardEventHandlers& list : keyboardHandlers)
        list.SetFloatValue(engine::Input::GetKey(static_cast<engine::KeyCode>(list.keyCode)) ? 1.0f : 0.0f);
}

} // namespace Kardel
