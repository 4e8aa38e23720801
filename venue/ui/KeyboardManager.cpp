/*
 * Edits a text buffer key by key and writes the result out after each key. The field is read at
 * Awake and again at the first character or backspace; from then on the buffer is the source and
 * the field its copy.
 */
#include "venue/ui/KeyboardManager.h"

#include "venue/ui/HandButtonUI.h"

VQ_DEFINE_TYPE(KeyboardManager)

void KeyboardManager::Register(engine::TypeInfo& type) {
    type.Field("ifTextBox", &KeyboardManager::ifTextBox)
        .Field("addAccountButton", &KeyboardManager::addAccountButton)
        .Method("AddCharacter", &KeyboardManager::AddCharacter)
        .Method("BackSpace", &KeyboardManager::BackSpace)
        .Method("Space", &KeyboardManager::Space)
        .Method("Clear", &KeyboardManager::Clear)
        .Method("Shift", &KeyboardManager::Shift)
        .Method("Enter", &KeyboardManager::Enter);
}

void KeyboardManager::ReadField() {
    if (!ifTextBox) return;
    activeText = ifTextBox->text();
    if (addAccountButton) addAccountButton->stringValue = activeText;
}

// The second read picks up text that was put in the field after Awake.
void KeyboardManager::FirstKey() {
    if (!bFirstLoadCheck) return;
    bFirstLoadCheck = false;
    ReadField();
}

void KeyboardManager::Write() {
    // Without a field the button's value is not updated either.
    if (!ifTextBox) return;
    ifTextBox->SetText(activeText);
    if (addAccountButton) addAccountButton->stringValue = activeText;
}

void KeyboardManager::AddCharacter(const std::string& character) {
    FirstKey();
    activeText += character;
    Write();
}

void KeyboardManager::BackSpace() {
    FirstKey();
    if (!activeText.empty()) activeText.pop_back();
    Write();
}

void KeyboardManager::Space() { AddCharacter(" "); }

// Needs no FirstKey: Write empties the field too, so a first key that follows reads back an empty
// text.
void KeyboardManager::Clear() {
    activeText.clear();
    Write();
}
