/*
 * Makes a gaze button act as a key whose text is its own object's name: Awake takes the name, the
 * dwell fills the key and SendMessage passes the text to the receiver.
 */
#include "venue/ui/LookAtKeyboard.h"

#include "engine/core/GameObject.h"
#include "venue/ui/GazeDwell.h"

VQ_DEFINE_TYPE(LookAtKeyboard)

void LookAtKeyboard::Awake() {
    stringValue = gameObject()->name;
    bSendString = true;
    StartCoroutine(CreateFillImage(false));
    AddPointerListeners();
}

void LookAtKeyboard::OnPointerExit() {
    isPressed = false;
    // Stop the dwell before zeroing, so no later step can raise the fill again.
    if (mDwell.isRunning()) StopCoroutine(mDwell);
    SetFill(0.0f);
}

// Fills without decay: leaving stops the dwell and empties the key.
engine::Routine LookAtKeyboard::OnButtonPress() {
    GazeDwell dwell = Dwell();
    dwell.gazed = [] { return true; };
    return GazeDwell::Run(std::move(dwell));
}

void LookAtKeyboard::SendMessage() {
    engine::GameObject* receiver = Receiver();
    if (!receiver || functionName.empty()) return;
    Play(selectedSound, kSelectedClip);
    receiver->SendMessage(functionName, engine::Value(stringValue), engine::SendMessageOptions::DontRequireReceiver);
}
