/*
 * Holds the references that the set and toggle calls act on, filled in through the registered
 * fields. No flag records what is on; each toggle reads the current state from its target.
 */
#pragma once
// Shows, hides and flips other objects, a label's text and buttons' interactable state.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "venue/ui/CHWorldLookAtButton.h"

class IxoSetActiveInactive : public engine::Behaviour {
    VQ_TYPE(IxoSetActiveInactive, engine::Behaviour)

public:
    IxoSetActiveInactive() = default;
    IxoSetActiveInactive(const IxoSetActiveInactive& other) = default;

    // Handled together with objectsToToggle; either may be left empty.
    engine::Ref<engine::GameObject> objToToggle;
    std::vector<engine::Ref<engine::GameObject>> objectsToToggle;
    engine::Ref<engine::Text> textObj;
    // The label is compared with activeText to choose the next text, so the two have to differ for
    // a toggle to show.
    std::string activeText, inActiveText;
    std::vector<engine::Ref<engine::Button>> buttons;
    std::vector<engine::Ref<CHWorldLookAtButton>> chWorldLookAtButton;

    void SetActive(bool value);
    void ToggleActive();
    void ToggleActiveText();
    void ToggleButtonInteractableState();

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);
};
