#pragma once
// An on-screen walk button of the phone viewer: walks the avatar one way while held.
#include "engine/core/Behaviour.h"

class CardboardInputButton : public engine::Behaviour {
    VQ_TYPE(CardboardInputButton, engine::Behaviour)

public:
    enum class Movement : int32_t { FORWARD = 0, BACK = 1, LEFT = 2, RIGHT = 3, STOP = 4 };

    CardboardInputButton() = default;
    CardboardInputButton(const CardboardInputButton& other) = default;

    Movement onPressMovement = Movement::FORWARD;
    Movement onReleaseMovement = Movement::STOP;

    void ButtonPress() { Perform(onPressMovement); }
    void ButtonRelease() { Perform(onReleaseMovement); }
    static void Register(engine::TypeInfo& type);

private:
    static void Perform(Movement movement);
};
