/*
 * Start finds the field, attaches the listener and then replays a stored text. Later edits go
 * through SetPlayerName, which stores the text before handing it to Send.
 */
#include "venue/ui/IxoInputFieldMessenger.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"

VQ_DEFINE_TYPE(IxoInputFieldMessenger)

void IxoInputFieldMessenger::Register(engine::TypeInfo& type) {
    type.Field("inputField", &IxoInputFieldMessenger::inputField)
        .Field("inputFieldPrefKey", &IxoInputFieldMessenger::inputFieldPrefKey)
        .Field("fieldValue", &IxoInputFieldMessenger::fieldValue)
        .Method("SetPlayerName", &IxoInputFieldMessenger::SetPlayerName);
}

void IxoInputFieldMessenger::Start() {
    if (!inputField) inputField = gameObject()->GetComponent<engine::InputField>();
    if (!inputField) return;
    inputField->onEndEdit.AddListener(Guarded([this](const std::string& text) { SetPlayerName(text); }));
    if (!inputFieldPrefKey.empty() && engine::PlayerPrefs::HasKey(inputFieldPrefKey)) {
        fieldValue = engine::PlayerPrefs::GetString(inputFieldPrefKey);
        // The text is put back without a change notification; the Send below passes it on instead.
        inputField->SetTextWithoutNotify(fieldValue);
        Send(functionName, engine::Value(fieldValue));
    }
}

void IxoInputFieldMessenger::SetPlayerName(const std::string& value) {
    // An empty text is refused, so clearing the field leaves the stored text and fieldValue as
    // they were.
    if (value.empty()) {
        engine::Debug::LogError("Player Name is null or empty");
        return;
    }
    // Without a key the text is not kept for the next start.
    if (!inputFieldPrefKey.empty()) engine::PlayerPrefs::SetString(inputFieldPrefKey, value);
    fieldValue = value;
    Send(functionName, engine::Value(fieldValue));
}
