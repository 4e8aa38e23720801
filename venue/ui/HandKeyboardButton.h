#pragma once
// A key of the finger keyboard: sends the character on its label.
#include "venue/ui/HandButtonUI.h"

namespace engine {
class Text;
}

class HandKeyboardButton : public HandButtonUI {
    VQ_TYPE(HandKeyboardButton, HandButtonUI)

public:
    HandKeyboardButton() = default;
    HandKeyboardButton(const HandKeyboardButton& other) = default;

    engine::Ref<engine::Text> keyboardCharacter;

    void SendMessage() override;
    void RemapReferences(const engine::ObjectRemap& remap) override {
        HandButtonUI::RemapReferences(remap);
        remap(keyboardCharacter);
    }
    static void Register(engine::TypeInfo& type);
};
