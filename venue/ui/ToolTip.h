#pragma once
// A hover tooltip: after 0.2 s of pointing, the tooltip template is shown
// under the container with the message on its second child's label.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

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

    // A tooltip on `widget` showing `message` in a container of its own at
    // `at` (the widget's frame): the container's children are cleared on each
    // pointing, so it is not the widget itself. Before the widget wakes.
    static ToolTip* AddTo(engine::GameObject& widget, std::string message, const engine::Vector3& at);

    void Start() override;
    void OnEnter();
    void OnExit();

    void RemapReferences(const engine::ObjectRemap& remap) override { remap(toolTipContainer), remap(tooltipMenu); }
    static void Register(engine::TypeInfo& type);

private:
    engine::Routine HoverOver();
};
