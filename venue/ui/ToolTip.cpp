/*
 * Shows a message at a widget after the pointer has rested on it. Start hooks the enter and exit
 * events and makes sure there is a container. OnEnter clears that container and starts HoverOver,
 * which waits, creates the tooltip from its template and fills in the label; OnExit ends the
 * routine if it is still running.
 */
#include "venue/ui/ToolTip.h"

#include "core/EventTriggerUtil.h"
#include "core/Utilities.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

VQ_DEFINE_TYPE(ToolTip)

void ToolTip::Register(engine::TypeInfo& type) {
    type.Field("message", &ToolTip::message)
        .Field("toolTipPrefabName", &ToolTip::toolTipPrefabName)
        .Field("toolTipContainer", &ToolTip::toolTipContainer);
}

ToolTip* ToolTip::AddTo(engine::GameObject& widget, std::string message, const engine::Vector3& at) {
    engine::GameObject* container = engine::GameObject::Create("Tooltip");
    container->transform()->SetParent(widget.transform(), false);
    container->transform()->SetLocalPosition(at);
    auto* tip = widget.AddComponent<ToolTip>();
    tip->message = std::move(message);
    // Set here so that Start does not fall back to the widget itself, whose children OnEnter would
    // destroy.
    tip->toolTipContainer = container->transform();
    return tip;
}

void ToolTip::Start() {
    auto* trigger = gameObject()->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
    engine::Ref<ToolTip> self(this);
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerEnter, [self](engine::BaseEventData&) {
        if (self) self->OnEnter();
    });
    EventTriggerUtil::AddListener(*trigger, engine::EventTriggerType::PointerExit, [self](engine::BaseEventData&) {
        if (self) self->OnExit();
    });
    if (!toolTipContainer) toolTipContainer = transform();
}

void ToolTip::OnEnter() {
    Utilities::DestroyChildren(toolTipContainer.get());
    // Entering again restarts the full delay instead of running two.
    if (_co.isRunning()) StopCoroutine(_co);
    _co = StartCoroutine(HoverOver());
}

void ToolTip::OnExit() {
    // Leaving before the delay is over means no tooltip appears.
    if (_co.isRunning()) StopCoroutine(_co);
}

engine::Routine ToolTip::HoverOver() {
    co_yield engine::WaitForSeconds(kDelay);
    engine::GameObject* shape = engine::Resources::LoadTemplate(toolTipPrefabName);
    if (!shape || !toolTipContainer) co_return; // the loader logs a missing template
    tooltipMenu = engine::Object::Instantiate(shape, toolTipContainer.get());
    engine::Transform* menu = tooltipMenu->transform();
    engine::Text* label =
        menu->childCount() > 1 ? menu->GetChild(1)->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (!label) {
        // The new instance stays in the container here and is cleared with its other children on
        // the next OnEnter.
        engine::Debug::LogError("ToolTip: " + toolTipPrefabName + " has no label on its second child");
        co_return;
    }
    label->SetText(message);
    engine::Debug::Log("Tooltip shown: " + message);
    if (auto* rect = label->gameObject()->GetComponent<engine::RectTransform>()) {
        // Only the y offsets are zeroed, so the label's lower and upper edges sit on its anchors
        // while its sides keep their insets.
        rect->SetOffsetMin({rect->offsetMin().x, 0.0f});
        rect->SetOffsetMax({rect->offsetMax().x, 0.0f});
    }
}
