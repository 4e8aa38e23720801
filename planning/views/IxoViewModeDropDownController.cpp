/*
 * Passes the text of the chosen dropdown option to the view manager as the name of a view
 * position. Awake subscribes to the dropdown, and OnDestroy removes that listener again.
 */
#include "planning/views/IxoViewModeDropDownController.h"

#include "engine/core/Debug.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Selectable.h"
#include "planning/views/ViewManager.h"

VQ_DEFINE_TYPE(IxoViewModeDropDownController)

void IxoViewModeDropDownController::Register(engine::TypeInfo& type) {
    type.Method("OnDropdownSelect", &IxoViewModeDropDownController::OnDropdownSelect);
}

void IxoViewModeDropDownController::Awake() {
    dropDown = gameObject()->GetComponent<engine::Dropdown>();
    if (!dropDown) return;
    // The listener captures a reference it can test before use, rather than a bare this pointer.
    engine::Ref<IxoViewModeDropDownController> self(this);
    mListener = dropDown->onValueChanged.AddListener([self](int index) {
        if (self) self->OnDropdownSelect(index);
    });
}

void IxoViewModeDropDownController::OnDestroy() {
    if (dropDown && mListener) dropDown->onValueChanged.RemoveListener(mListener);
}

void IxoViewModeDropDownController::OnDropdownSelect(int) {
    if (!dropDown || dropDown->options.empty()) return;
    // The index is read from the dropdown itself, not from the argument, and checked against the
    // options before it is used to look up the text.
    const int chosen = dropDown->value();
    if (chosen < 0 || chosen >= static_cast<int>(dropDown->options.size())) return;
    if (ViewManager* views = ViewManager::Instance()) views->SetCameraAtViewPosition(dropDown->options[chosen].text);
}
