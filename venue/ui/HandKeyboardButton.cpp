/*
 * Replaces the base button's message with the label's text, or an empty string without a label.
 * Pressing, colour and cooldown stay with HandButtonUI, but its group clearing, second message and
 * self-destruction are not run for these keys.
 */
#include "venue/ui/HandKeyboardButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

VQ_DEFINE_TYPE(HandKeyboardButton)

void HandKeyboardButton::Register(engine::TypeInfo& type) {
    type.Field("keyboardCharacter", &HandKeyboardButton::keyboardCharacter);
}

void HandKeyboardButton::SendMessage() {
    engine::GameObject* receiver = Receiver();
    if (!receiver || functionName.empty()) return;
    std::string character = keyboardCharacter ? keyboardCharacter->GetText() : std::string();
    receiver->SendMessage(functionName, engine::Value(character), engine::SendMessageOptions::DontRequireReceiver);
}
