/*
 * Holds the section's state and its two heights, the collapsed one set from outside and the full
 * one taken from the layout.
 */
#pragma once
// A collapsible layout section: its objects hidden and its height collapsed, or shown.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventTrigger.h"

class ToggleSection : public engine::Behaviour {
    VQ_TYPE(ToggleSection, engine::Behaviour)

public:
    enum class DisplayState : int32_t { SHOW = 1, HIDE = 2 };

    ToggleSection() = default;
    ToggleSection(const ToggleSection& other) = default;

    engine::Ref<engine::LayoutElement> parentLayout;
    std::vector<engine::Ref<engine::GameObject>> objectsToToggle;
    engine::Ref<engine::GameObject> arrowGO;
    // Becomes the layout's minHeight while the section is hidden.
    float collapseSize = 0.0f;
    DisplayState _myState = DisplayState::SHOW;
    // Read from parentLayout in Start; stays 0 without a layout.
    float _restoreHeight = 0.0f;

    void Start() override;
    void ToggleDisplayState();

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);

private:
    void Display();
};
