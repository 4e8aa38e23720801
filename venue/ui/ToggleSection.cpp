/*
 * Switches a section between shown and hidden: Start and ToggleDisplayState set _myState, and
 * Display applies it to the objects, the layout height and the arrow.
 */
#include "venue/ui/ToggleSection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

VQ_DEFINE_TYPE(ToggleSection)

void ToggleSection::Register(engine::TypeInfo& type) {
    type.Field("parentLayout", &ToggleSection::parentLayout)
        .List("objectsToToggle", &ToggleSection::objectsToToggle)
        .Field("arrowGO", &ToggleSection::arrowGO)
        .Field("collapseSize", &ToggleSection::collapseSize)
        .Method("ToggleDisplayState", &ToggleSection::ToggleDisplayState);
}

void ToggleSection::RemapReferences(const engine::ObjectRemap& remap) {
    remap(parentLayout), remap(arrowGO);
    for (auto& go : objectsToToggle) remap(go);
}

void ToggleSection::Start() {
    // The height must be saved before Display can overwrite it, since this is what expanding
    // restores.
    if (parentLayout) _restoreHeight = parentLayout->minHeight;
    _myState = DisplayState::SHOW;
    Display();
}

void ToggleSection::ToggleDisplayState() {
    _myState = _myState == DisplayState::SHOW ? DisplayState::HIDE : DisplayState::SHOW;
    Display();
}

void ToggleSection::Display() {
    // With an empty list the height and arrow stay as they are too.
    if (objectsToToggle.empty()) return;
    const bool shown = _myState == DisplayState::SHOW;
    for (auto& go : objectsToToggle)
        if (go) go->SetActive(shown);
    if (parentLayout) parentLayout->minHeight = shown ? _restoreHeight : collapseSize;
    // A y scale of -1 turns the arrow upside down while hidden.
    if (arrowGO) arrowGO->transform()->SetLocalScale({1.0f, shown ? 1.0f : -1.0f, 1.0f});
}
