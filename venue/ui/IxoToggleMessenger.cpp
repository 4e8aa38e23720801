/*
 * Listens to the Toggle on its own object and forwards its state through IxoMessenger.
 */
#include "venue/ui/IxoToggleMessenger.h"

#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(IxoToggleMessenger)

void IxoToggleMessenger::Register(engine::TypeInfo& type) {
    type.Method("OnTogglePress", &IxoToggleMessenger::OnTogglePress);
}

void IxoToggleMessenger::Awake() {
    toggle = gameObject()->GetComponent<engine::Toggle>();
    if (toggle) toggle->onValueChanged.AddListener(Guarded([this](bool state) { OnTogglePress(state); }));
}

void IxoToggleMessenger::OnTogglePress(bool state) {
    // Receiver() comes first because it fills target from targetName.
    if (Receiver()) Send(functionName, engine::Value(state));
}
