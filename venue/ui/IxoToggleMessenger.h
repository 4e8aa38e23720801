/*
 * Declares the messenger widget for a bool; the receiver and the method name come from
 * IxoMessenger.
 */
#pragma once
// A toggle that sends its new state.
#include "engine/ui/Selectable.h"
#include "venue/ui/IxoMessenger.h"

class IxoToggleMessenger : public IxoMessenger {
    VQ_TYPE(IxoToggleMessenger, IxoMessenger)

public:
    IxoToggleMessenger() = default;
    IxoToggleMessenger(const IxoToggleMessenger& other) = default;

    // Looked up by Awake on its own object.
    engine::Ref<engine::Toggle> toggle;

    void Awake() override;
    void OnTogglePress(bool state);
    static void Register(engine::TypeInfo& type);
};
