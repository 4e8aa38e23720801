/*
 * Translates a configured movement into one call on the local avatar's walking interface. Press
 * and release both pass through Perform, each with its own value, so a walk begun by a press is
 * ended by the release value, STOP by default.
 */
#include "venue/ui/CardboardInputButton.h"

#include "core/services/MultiplayerServices.h"
#include "core/services/NeighbourServices.h"

VQ_DEFINE_TYPE(CardboardInputButton)

void CardboardInputButton::Register(engine::TypeInfo& type) {
    type.Field("onPressMovement", &CardboardInputButton::onPressMovement)
        .Field("onReleaseMovement", &CardboardInputButton::onReleaseMovement)
        .Method("ButtonPress", &CardboardInputButton::ButtonPress)
        .Method("ButtonRelease", &CardboardInputButton::ButtonRelease);
}

void CardboardInputButton::Perform(Movement movement) {
    // Looked up afresh on each call, so a button used before there is a local avatar movement
    // simply does nothing.
    IHumanoidMovement* walking = NeighbourServices::LocalMovement();
    if (!walking) return;
    switch (movement) {
    case Movement::FORWARD:
        walking->WalkForward(1);
        break;
    case Movement::BACK:
        walking->WalkBackward(1);
        break;
    case Movement::LEFT:
        walking->WalkLeft(1);
        break;
    case Movement::RIGHT:
        walking->WalkRight(1);
        break;
    case Movement::STOP:
        walking->StopWalking();
        break;
    }
}
