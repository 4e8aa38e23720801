/*
 * Answers a left click or a submit in two steps: the plain button's own handling first, then
 * Press, which looks for an avatar on the object of the current input module and invokes onClick
 * with it. When no module or no avatar is found, Press logs an error and no listener is called.
 */
#include "avatar/humanoid/HumanoidButton.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(HumanoidButton)

void HumanoidButton::OnPointerClick(engine::PointerEventData& data) {
    if (data.button != engine::InputButton::Left) return;
    engine::Button::OnPointerClick(data);
    Press(data);
}

void HumanoidButton::OnSubmit(engine::BaseEventData& data) {
    engine::Button::OnSubmit(data);
    Press(data);
}

void HumanoidButton::Press(engine::BaseEventData& eventData) {
    // The base handler does not report whether it reacted, so the state is tested here. A plain
    // listener that disables the button thereby also stops this second event.
    if (!IsInteractable()) return;
    engine::BaseInputModule* module = eventData.currentInputModule();
    engine::GameObject* originator = module ? module->gameObject() : nullptr;
    if (!originator) {
        engine::Debug::LogError(kNoOriginator);
        return;
    }
    auto* humanoid = originator->GetComponent<HumanoidControl>();
    if (!humanoid) {
        engine::Debug::LogError(kNoHumanoid);
        return;
    }
    onClick.Invoke(humanoid);
}

} // namespace Kardel::Humanoid
