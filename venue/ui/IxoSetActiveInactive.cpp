/*
 * Applies each call to its group of references and skips empty ones. SetActive forces one state on
 * the objects, while the toggles flip each entry from its own current state, so a mixed group
 * stays mixed. The label and the buttons have their own calls and do not follow the objects.
 */
#include "venue/ui/IxoSetActiveInactive.h"

#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(IxoSetActiveInactive)

void IxoSetActiveInactive::Register(engine::TypeInfo& type) {
    type.Field("objToToggle", &IxoSetActiveInactive::objToToggle)
        .List("objectsToToggle", &IxoSetActiveInactive::objectsToToggle)
        .Field("textObj", &IxoSetActiveInactive::textObj)
        .Field("activeText", &IxoSetActiveInactive::activeText)
        .Field("inActiveText", &IxoSetActiveInactive::inActiveText)
        .List("buttons", &IxoSetActiveInactive::buttons)
        .List("chWorldLookAtButton", &IxoSetActiveInactive::chWorldLookAtButton)
        .Method("SetActive", &IxoSetActiveInactive::SetActive)
        .Method("ToggleActive", &IxoSetActiveInactive::ToggleActive)
        .Method("ToggleActiveText", &IxoSetActiveInactive::ToggleActiveText)
        .Method("ToggleButtonInteractableState", &IxoSetActiveInactive::ToggleButtonInteractableState);
}

// List entries are remapped one by one; a new reference field has to be added here too.
void IxoSetActiveInactive::RemapReferences(const engine::ObjectRemap& remap) {
    remap(objToToggle), remap(textObj);
    for (auto& go : objectsToToggle) remap(go);
    for (auto& button : buttons) remap(button);
    for (auto& button : chWorldLookAtButton) remap(button);
}

void IxoSetActiveInactive::SetActive(bool value) {
    if (objToToggle) objToToggle->SetActive(value);
    for (auto& go : objectsToToggle)
        if (go) go->SetActive(value);
}

void IxoSetActiveInactive::ToggleActive() {
    if (objToToggle) objToToggle->SetActive(!objToToggle->activeSelf());
    // An object that is both objToToggle and in this list is flipped twice and ends as it began.
    for (auto& go : objectsToToggle)
        if (go) go->SetActive(!go->activeSelf());
}

void IxoSetActiveInactive::ToggleActiveText() {
    if (!textObj) return;
    // A text other than activeText, even one set elsewhere, becomes activeText.
    textObj->SetText(textObj->GetText() == activeText ? inActiveText : activeText);
}

void IxoSetActiveInactive::ToggleButtonInteractableState() {
    for (auto& button : buttons)
        if (button) button->SetInteractable(!button->interactable());
    // These are flipped by their own ToggleActive, not through the interactable flag.
    for (auto& button : chWorldLookAtButton)
        if (button) button->ToggleActive();
}
