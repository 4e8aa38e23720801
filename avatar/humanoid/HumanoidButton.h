#pragma once
// A screen button that tells its listeners which avatar pressed it: the
// avatar whose object carries the event system's current input module.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Kardel::Humanoid {

class HumanoidControl;

class HumanoidButton : public engine::Button {
    VQ_TYPE(HumanoidButton, engine::Button)

public:
    static constexpr const char* kNoOriginator = "Could not find the originator for this button click";
    static constexpr const char* kNoHumanoid = "Could not find the humanoid for this button click";

    using HumanoidEvent = engine::Event<HumanoidControl*>;
    HumanoidButton() = default;
    HumanoidButton(const HumanoidButton& other) : engine::Button(other) {}

    // Shadows the plain button's event, which still fires first.
    HumanoidEvent onClick;

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnSubmit(engine::BaseEventData& data) override;
    using engine::Button::Press;
    void Press(engine::BaseEventData& eventData);
};

} // namespace Kardel::Humanoid
