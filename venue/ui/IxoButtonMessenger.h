#pragma once
// A button that sends its value (integer, float, text or flag, in that
// order; else its own object, followed by the further names) when clicked.
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "venue/ui/IxoMessenger.h"

class IxoButtonMessenger : public IxoMessenger {
    VQ_TYPE(IxoButtonMessenger, IxoMessenger)

public:
    IxoButtonMessenger() = default;
    IxoButtonMessenger(const IxoButtonMessenger& other) = default;

    std::vector<std::string> functionNames;
    engine::Ref<engine::Button> button;
    bool bSendInt = false;
    int intValue = 0;
    bool bSendFloat = false;
    float floatValue = 0.0f;
    bool bSendString = false;
    std::string stringValue;
    bool bSendBool = false;
    bool boolValue = false;
    bool bSendThis = false;

    void Awake() override;
    void OnButtonPress();
    void SendMessage();
    void RemapReferences(const engine::ObjectRemap& remap) override {
        IxoMessenger::RemapReferences(remap);
        remap(button);
    }
    static void Register(engine::TypeInfo& type);
};
