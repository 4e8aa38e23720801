/*
 * Finds the receiver and delivers named messages to it for the widgets derived from this class.
 */
#include "venue/ui/IxoMessenger.h"

#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(IxoMessenger)

void IxoMessenger::Register(engine::TypeInfo& type) {
    type.Field("target", &IxoMessenger::target)
        .Field("targetName", &IxoMessenger::targetName)
        .Field("functionName", &IxoMessenger::functionName);
}

engine::GameObject* IxoMessenger::Receiver() {
    // The hit is kept in target, so the search repeats only while target is empty.
    if (!target && !targetName.empty()) target = engine::GameObject::Find(targetName);
    return target.get();
}

void IxoMessenger::Send(const std::string& method, const engine::Value& value) {
    // Send does no lookup by name; that is Receiver's part.
    if (!target || method.empty()) return;
    target->SendMessage(method, value, engine::SendMessageOptions::DontRequireReceiver);
}
