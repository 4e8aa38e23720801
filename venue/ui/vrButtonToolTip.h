#pragma once
// A controller tooltip: a primary button and a command list shown in its place.
#include "engine/core/Behaviour.h"

class vrButtonToolTip : public engine::Behaviour {
    VQ_TYPE(vrButtonToolTip, engine::Behaviour)

public:
    vrButtonToolTip() = default;
    vrButtonToolTip(const vrButtonToolTip& other) = default;

    engine::Ref<engine::GameObject> primaryButton, commandListContainer;

    void SetPrimaryButtonActive(bool active);
    void ToggleCommandList(bool active);
    void RemapReferences(const engine::ObjectRemap& remap) override {
        remap(primaryButton), remap(commandListContainer);
    }
    static void Register(engine::TypeInfo& type);
};
