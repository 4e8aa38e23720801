#pragma once
// Six lists from the mouse. The three axis lists carry accumulated positions:
// each frame adds the axis to the list's current value, which a list without
// events reads as 0.
#include <array>
#include <string_view>

#include "avatar/events/ControllerEventHandlers.h"
#include "engine/core/Behaviour.h"

namespace Kardel {

class MouseInput : public engine::Behaviour {
    VQ_TYPE(MouseInput, engine::Behaviour)

public:
    MouseInput();

    std::array<ControllerEventHandlers, 6> mouseInputEvents;

    void Update() override;
    static void Register(engine::TypeInfo& type);

private:
    bool ReadLists(std::string_view json, engine::SceneLinks& links);
};

} // namespace Kardel
