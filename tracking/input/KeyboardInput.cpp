#include "tracking/input/KeyboardInput.h"

#include "engine/input/Input.h"

namespace Kardel {

VQ_DEFINE_TYPE(KeyboardInput)

const std::array<std::string, 7> KeyboardInput::eventTypeLabels = {"Never",    "On Press",  "On Release", "While Down",
                                                                   "While Up", "On Change", "Continuous"};

void KeyboardInput::Update() {
    for (KeyboardEventHandlers& list : keyboardHandlers)
        list.SetFloatValue(engine::Input::GetKey(static_cast<engine::KeyCode>(list.keyCode)) ? 1.0f : 0.0f);
}

} // namespace Kardel
