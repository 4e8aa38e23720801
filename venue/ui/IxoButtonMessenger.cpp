/*
 * Turns a click on the Button of the same object into one or more messages to the receiver.
 * SendMessage picks one kind of value and leaves the lookup and delivery to IxoMessenger.
 */
#include "venue/ui/IxoButtonMessenger.h"

#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(IxoButtonMessenger)

void IxoButtonMessenger::Register(engine::TypeInfo& type) {
    type.TextList("functionNames", &IxoButtonMessenger::functionNames)
        .Field("bSendInt", &IxoButtonMessenger::bSendInt)
        .Field("intValue", &IxoButtonMessenger::intValue)
        .Field("bSendFloat", &IxoButtonMessenger::bSendFloat)
        .Field("floatValue", &IxoButtonMessenger::floatValue)
        .Field("bSendString", &IxoButtonMessenger::bSendString)
        .Field("stringValue", &IxoButtonMessenger::stringValue)
        .Field("bSendBool", &IxoButtonMessenger::bSendBool)
        .Field("boolValue", &IxoButtonMessenger::boolValue)
        .Field("bSendThis", &IxoButtonMessenger::bSendThis)
        .Method("OnButtonPress", &IxoButtonMessenger::OnButtonPress)
        .Method("SendMessage", &IxoButtonMessenger::SendMessage);
}

void IxoButtonMessenger::Awake() {
    button = gameObject()->GetComponent<engine::Button>();
    if (button) button->onClick.AddListener(Guarded([this] { OnButtonPress(); }));
}

void IxoButtonMessenger::OnButtonPress() {
    Receiver();
    SendMessage();
}

void IxoButtonMessenger::SendMessage() {
    if (!Receiver()) return;
    // The first flag set wins: with bSendInt and bSendString both true only intValue goes out, and
    // functionNames is not used.
    if (bSendInt)
        Send(functionName, engine::Value(intValue));
    else if (bSendFloat)
        Send(functionName, engine::Value(floatValue));
    else if (bSendString)
        Send(functionName, engine::Value(stringValue));
    else if (bSendBool)
        Send(functionName, engine::Value(boolValue));
    else {
        // The value is this button's own object, so a receiver shared by several buttons can tell
        // them apart.
        const engine::Value self = engine::Value(engine::Ref<engine::Object>(gameObject()));
        Send(functionName, self);
        // With functionName "A" and functionNames "B" and "C", the calls are A, B, C; bSendThis
        // stops after A.
        if (!bSendThis)
            for (const std::string& name : functionNames) Send(name, self);
    }
}
