#pragma once
// A hover tooltip: after 0.2 s of pointing, the tooltip template is shown
// under the container with the message on its second child's label.
#include <string>

#include "engine/core/Behaviour.h"

class ToolTip : public engine::Behaviour {
    VQ_TYPE(ToolTip, engine::Behaviour)

public:
    static constexpr float kDelay = 0.2f;

    ToolTip() = default;
    ToolTip(const ToolTip& other) = default;

    std::string message;
    std::string toolTipPrefabName = "ToolTipMenu";
    engine::Ref<engine::Transform> toolTipContainer;
    engine::Ref<engine::GameObject> tooltipMenu;
    engine::Coroutine _co;

    void Start() override;
    void OnEnter();
    void OnExit();

    void RemapReferences(const engine::ObjectRemap& remap) override { remap(toolTipContainer), remap(tooltipMenu); }
    static void Register(engine::TypeInfo& type);

private:
    engine::Routine HoverOver();
};
