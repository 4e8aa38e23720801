#include "venue/ui/LookAtKeyboard.h"

#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(LookAtKeyboard)

void LookAtKeyboard::Awake() {
    stringValue = gameObject()->name;
    bSendString = true;
    StartCoroutine(CreateFillImage(false));
    AddPointerListeners();
}

void LookAtKeyboard::OnPointerExit() {
    isPressed = false;
    if (mDwell.isRunning()) StopCoroutine(mDwell);
    SetFill(0.0f);
}

engine::Routine LookAtKeyboard::OnButtonPress() {
    if (!Receiver()) co_return;
    while (fill() < 1.0f) {
        co_yield engine::WaitForSeconds(fillRate);
        SetFill(fill() + fillRate);
    }
    co_yield engine::WaitForSeconds(fillRate);
    if (bSendSingleMessage) {
        SendMessage();
    } else {
        while (isPressed) {
            SendMessage();
            co_yield nullptr;
        }
    }
    if (resetFill) SetFill(0.0f);
}

void LookAtKeyboard::SendMessage() {
    engine::GameObject* receiver = Receiver();
    if (!receiver || functionName.empty()) return;
    Play(selectedSound, kSelectedClip);
    receiver->SendMessage(functionName, engine::Value(stringValue), engine::SendMessageOptions::DontRequireReceiver);
}
