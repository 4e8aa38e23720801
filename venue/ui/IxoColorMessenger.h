/*
 * Adds a colour to what IxoMessenger carries: the button supplies it, the item shows it and a
 * preference restores it.
 */
#pragma once
// A colour swatch: paints the chosen item and sends the button's normal colour.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "venue/ui/IxoMessenger.h"

class IxoColorMessenger : public IxoMessenger {
    VQ_TYPE(IxoColorMessenger, IxoMessenger)

public:
    IxoColorMessenger() = default;
    IxoColorMessenger(const IxoColorMessenger& other) = default;

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> itemToChange;
    // When empty, Awake restores nothing.
    std::string storedPrefKey;

    void Awake() override;
    void OnButtonPress();
    void SendMessage();
    void RemapReferences(const engine::ObjectRemap& remap) override {
        // The base remaps target, so its call has to stay.
        IxoMessenger::RemapReferences(remap);
        remap(button), remap(itemToChange);
    }
    static void Register(engine::TypeInfo& type);
};
