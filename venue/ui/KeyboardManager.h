#pragma once
// The finger and gaze keyboards' buffer: keys append to it by message, and
// every change is written into the text field and onto the add-account
// button's value.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"

class HandButtonUI;

class KeyboardManager : public engine::Behaviour {
    VQ_TYPE(KeyboardManager, engine::Behaviour)

public:
    KeyboardManager() = default;
    KeyboardManager(const KeyboardManager& other) = default;

    engine::Ref<engine::InputField> ifTextBox;
    engine::Ref<HandButtonUI> addAccountButton;
    std::string activeText;
    bool bFirstLoadCheck = true;

    void Awake() override { ReadField(); }
    void AddCharacter(const std::string& character);
    void BackSpace();
    void Space();
    void Clear();
    void Shift() {}
    void Enter() {}

    void RemapReferences(const engine::ObjectRemap& remap) override { remap(ifTextBox), remap(addAccountButton); }
    static void Register(engine::TypeInfo& type);

private:
    // Text other parts placed in the field stays in the buffer.
    void ReadField();
    void FirstKey();
    void Write();
};
