/*
 * Paints the item with a stored colour at Awake, and with the button's colour on a press, which
 * also sends it through IxoMessenger. The preference is only read here; a press does not save the
 * new colour.
 */
#include "venue/ui/IxoColorMessenger.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"

VQ_DEFINE_TYPE(IxoColorMessenger)

void IxoColorMessenger::Register(engine::TypeInfo& type) {
    type.Field("itemToChange", &IxoColorMessenger::itemToChange)
        .Field("storedPrefKey", &IxoColorMessenger::storedPrefKey)
        .Method("OnButtonPress", &IxoColorMessenger::OnButtonPress)
        .Method("SendMessage", &IxoColorMessenger::SendMessage);
}

void IxoColorMessenger::Awake() {
    button = gameObject()->GetComponent<engine::Button>();
    if (button) button->onClick.AddListener(Guarded([this] { OnButtonPress(); }));
    if (!storedPrefKey.empty() && itemToChange) {
        // A malformed stored text leaves the colour as it is (logged by the reader).
        engine::Color color = itemToChange->color;
        if (Utilities::GetColorFromString(engine::PlayerPrefs::GetString(storedPrefKey), color))
            itemToChange->color = color;
    }
}

void IxoColorMessenger::OnButtonPress() { SendMessage(); }

void IxoColorMessenger::SendMessage() {
    // With no receiver the press does nothing, not even paint the item.
    if (!Receiver()) return;
    // White is used when this object has no Button.
    engine::Color color = button ? button->colors.normalColor : engine::Color::white;
    if (itemToChange) itemToChange->color = color;
    Send(functionName, engine::Value(color));
}
