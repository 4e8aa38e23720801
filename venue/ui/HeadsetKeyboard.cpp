/*
 * Assembles the whole keyboard in code under one root object, which stays inactive until its parts
 * refer to each other. The letter and editing keys carry two separate inputs, gaze and finger,
 * that send the same function name to the root, where the KeyboardManager sits. Add takes a finger
 * press only and sends to the host list instead. Positions and sizes are in metres in the
 * keyboard's frame, except inside the scaled button container of the list.
 */
#include "venue/ui/HeadsetKeyboard.h"

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "venue/ui/HandButtonTriggerZone.h"
#include "venue/ui/HandButtonUI.h"
#include "venue/ui/HandKeyboardButton.h"
#include "venue/ui/HostLogin.h"
#include "venue/ui/KeyboardManager.h"
#include "venue/ui/LookAtKeyboard.h"
#include "venue/ui/ToolTip.h"

namespace {

using Zone = HandButtonTriggerZone::TriggerZone;

engine::GameObject* Child(engine::Transform& parent, const std::string& name, const engine::Vector3& at, float width,
                          float height) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(&parent, false);
    go->transform()->SetLocalPosition(at);
    go->AddComponent<engine::RectTransform>()->SetSizeDelta({width, height});
    return go;
}

engine::Text* Label(engine::GameObject& owner, const std::string& text) {
    engine::GameObject* go = engine::GameObject::Create("Label");
    go->transform()->SetParent(owner.transform(), false);
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    // Keeps the text from catching pointer rays meant for the key it belongs to.
    label->raycastTarget = false;
    return label;
}

// Gives a key its finger input. The zones must be set before the button's Start runs, since it
// reads them once to add its listeners. Both boxes begin at the key's face, the action zone
// reaching 0.06 and the proximity zone 0.12: a finger presses once it is within 0.06 and types
// when it has drawn back beyond 0.12.
template <class Button>
Button* FingerButton(engine::GameObject& key, float width) {
    auto* button = key.AddComponent<Button>();
    button->_proximityZone = HandButtonTriggerZone::AddTo(key, "Proximity Zone", Zone::PROXIMITY, width,
                                                          HeadsetKeyboard::kKeySize, HeadsetKeyboard::kProximityDepth);
    button->_actionZone = HandButtonTriggerZone::AddTo(key, "Action Zone", Zone::ACTION, width,
                                                       HeadsetKeyboard::kKeySize, HeadsetKeyboard::kActionDepth);
    // The key needs its Image before this call, or the button has nothing to colour.
    button->_image = key.GetComponent<engine::Image>();
    return button;
}

// A key that sends `function` to the keyboard: a letter key types the key's
// name (gazed) or label (pressed), the others ignore the text.
void Key(engine::Transform& keyboard, const std::string& name, const std::string& function, float x, float y,
         float width) {
    engine::GameObject* key = Child(keyboard, name, {x, y, -0.01f}, width, HeadsetKeyboard::kKeySize);
    key->AddComponent<engine::Image>();
    engine::Text* label = Label(*key, name);
    auto* gaze = key->AddComponent<LookAtKeyboard>();
    gaze->target = keyboard.gameObject();
    gaze->functionName = function;
    // One character for each time a pointer comes to rest on it.
    gaze->bSendSingleMessage = true;
    gaze->resetFill = true;
    auto* finger = FingerButton<HandKeyboardButton>(*key, width);
    finger->target = keyboard.gameObject();
    finger->functionName = function;
    finger->keyboardCharacter = label;
}

} // namespace

engine::GameObject* HeadsetKeyboard::Build(engine::Transform& menu, const engine::Vector3& at) {
    engine::GameObject* go = engine::GameObject::Create(kName);
    // Kept inactive during assembly so that no component starts with its references half set.
    go->SetActive(false);
    engine::Transform& keyboard = *go->transform();
    keyboard.SetParent(&menu, false);
    keyboard.SetLocalPosition(at);
    engine::GameObject* board = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    board->name = "Keyboard Board";
    board->transform()->SetParent(&keyboard, false);
    board->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    // On a unit cube this gives 0.44 by 0.28. The ten-key row is 0.396 wide, which leaves 0.022 of
    // board on either side.
    board->transform()->SetLocalScale({11 * kKeyPitch, 7 * kKeyPitch, 0.01f});
    // Fingers pushed through a key would be thrown off by a solid board.
    engine::Object::Destroy(board->GetComponent<engine::Collider>());

    engine::GameObject* fieldObject = Child(keyboard, kFieldName, {0.0f, 0.07f, -0.01f}, 10 * kKeyPitch, kKeySize);
    auto* field = fieldObject->AddComponent<engine::InputField>();
    field->textComponent = Label(*fieldObject, "");

    const std::vector<std::string> rows = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    for (size_t r = 0; r < rows.size(); ++r) {
        // Rows go down one pitch at a time: 0.02, -0.02 and -0.06, with the bottom row following
        // at -0.10.
        const float y = 0.02f - kKeyPitch * static_cast<float>(r);
        // Centres each row on x = 0 by its key count: ten keys start at -0.18, nine at -0.16 and
        // seven at -0.12. The count less one is unsigned, so a row must not be empty.
        const float left = -0.5f * kKeyPitch * static_cast<float>(rows[r].size() - 1);
        for (size_t i = 0; i < rows[r].size(); ++i)
            Key(keyboard, std::string(1, rows[r][i]), "AddCharacter", left + kKeyPitch * static_cast<float>(i), y,
                kKeySize);
    }
    // The bottom row: three wide keys and Add, two pitches each.
    const float y = 0.02f - kKeyPitch * 3.0f, wide = 2.0f * kKeyPitch - (kKeyPitch - kKeySize);
    // Here wide is 0.08 - 0.004 = 0.076. With centres at -0.12, -0.04, 0.04 and, for Add, 0.12,
    // the wide keys keep the same 0.004 gap as the letters.
    Key(keyboard, "Space", "Space", -3.0f * kKeyPitch, y, wide);
    Key(keyboard, "BackSpace", "BackSpace", -kKeyPitch, y, wide);
    Key(keyboard, "Clear", "Clear", kKeyPitch, y, wide);

    // The host room list above the field; its buttons are made in screen units.
    engine::GameObject* list = Child(keyboard, kListName, {0.0f, 0.12f, -0.01f}, 10 * kKeyPitch, kKeySize);
    engine::GameObject* buttons = Child(*list->transform(), "Buttons", {0.0f, 0.0f, 0.0f}, 400.0f, 40.0f);
    // At this scale one unit is a millimetre, so 400 by 40 units cover 0.4 by 0.04, as wide as the
    // text field.
    buttons->transform()->SetLocalScale({0.001f, 0.001f, 0.001f});
    auto* hosts = list->AddComponent<HostLogin>();
    hosts->loginButtonPrefab = engine::Resources::LoadTemplate("LoginHostButton");
    hosts->loginButtonContainer = buttons;

    // Not made through Key, which would add a gaze input and aim the messages at the keyboard
    // rather than the list.
    engine::GameObject* addKey = Child(keyboard, kAddKeyName, {3.0f * kKeyPitch, y, -0.01f}, wide, kKeySize);
    addKey->AddComponent<engine::Image>();
    Label(*addKey, kAddKeyName);
    auto* add = FingerButton<HandButtonUI>(*addKey, wide);
    add->target = list;
    add->functionName = "AddAccountName";
    // The button reads stringValue when the press is released, so the text must be on it by then.
    add->bSendString = true;
    ToolTip::AddTo(*addKey, kAddTip, {0.0f, 0.04f, -0.01f});

    // Sits on the root because that is the object the keys name as their target.
    auto* manager = go->AddComponent<KeyboardManager>();
    manager->ifTextBox = field;
    manager->addAccountButton = add;
    // Waking comes last, once the field, the Add button and the zones are all in place.
    go->SetActive(true);
    return go;
}
