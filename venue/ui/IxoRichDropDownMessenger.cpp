/*
 * Listens to the Dropdown on its own object and forwards one chosen index through IxoMessenger.
 */
#include "venue/ui/IxoRichDropDownMessenger.h"

#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(IxoRichDropDownMessenger)

void IxoRichDropDownMessenger::Register(engine::TypeInfo& type) {
    type.Field("dropDownValue", &IxoRichDropDownMessenger::dropDownValue)
        .Method("OnDropDownSelect", &IxoRichDropDownMessenger::OnDropDownSelect);
}

void IxoRichDropDownMessenger::Start() {
    dropDown = gameObject()->GetComponent<engine::Dropdown>();
    if (dropDown) dropDown->onValueChanged.AddListener(Guarded([this](int index) { OnDropDownSelect(index); }));
}

void IxoRichDropDownMessenger::OnDropDownSelect(int index) {
    // With dropDownValue 2, selecting entry 2 sends 2; entries 0 and 1 end here without a receiver
    // lookup.
    if (index != dropDownValue || !Receiver()) return;
    Send(functionName, engine::Value(index));
}
