#pragma once
// A text field that sends its text when editing ends, keeps it under a
// preference key, and sends the stored text again at start.
#include <string>

#include "engine/ui/Selectable.h"
#include "venue/ui/IxoMessenger.h"

class IxoInputFieldMessenger : public IxoMessenger {
    VQ_TYPE(IxoInputFieldMessenger, IxoMessenger)

public:
    IxoInputFieldMessenger() = default;
    IxoInputFieldMessenger(const IxoInputFieldMessenger& other) = default;

    engine::Ref<engine::InputField> inputField;
    std::string inputFieldPrefKey;
    std::string fieldValue;

    void Start() override;
    void SetPlayerName(const std::string& value);
    void RemapReferences(const engine::ObjectRemap& remap) override {
        IxoMessenger::RemapReferences(remap);
        remap(inputField);
    }
    static void Register(engine::TypeInfo& type);
};
