#pragma once
// A key of the gaze keyboard: fills in steps while gazed and sends its own
// name as text; leaving empties the fill.
#include "venue/ui/LookAtButton.h"

class LookAtKeyboard : public LookAtButton {
    VQ_TYPE(LookAtKeyboard, LookAtButton)

public:
    LookAtKeyboard() = default;
    LookAtKeyboard(const LookAtKeyboard& other) = default;

    void Awake() override;
    void OnPointerExit() override;
    void SendMessage() override;
    static void Register(engine::TypeInfo&) {}

protected:
    engine::Routine OnButtonPress() override;
};
