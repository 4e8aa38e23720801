#include "venue/ui/vrButtonToolTip.h"

#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(vrButtonToolTip)

void vrButtonToolTip::Register(engine::TypeInfo& type) {
    type.Field("primaryButton", &vrButtonToolTip::primaryButton)
        .Field("commandListContainer", &vrButtonToolTip::commandListContainer)
        .Method("SetPrimaryButtonActive", &vrButtonToolTip::SetPrimaryButtonActive)
        .Method("ToggleCommandList", &vrButtonToolTip::ToggleCommandList);
}

void vrButtonToolTip::SetPrimaryButtonActive(bool active) {
    if (primaryButton) primaryButton->SetActive(active);
}

void vrButtonToolTip::ToggleCommandList(bool active) {
    if (commandListContainer) commandListContainer->SetActive(active);
    if (primaryButton) primaryButton->SetActive(!active);
}
