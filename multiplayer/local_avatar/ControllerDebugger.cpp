/*
 * Looks controller 0 up once in Start, then overwrites the left and right copies from it on each
 * Update, so edits made to them do not last.
 */
#include "multiplayer/local_avatar/ControllerDebugger.h"

#include "avatar/tracking_data/Controllers.h"

VQ_DEFINE_TYPE(ControllerDebugger)

void ControllerDebugger::ControllerSideDebugger::CopyFrom(const Kardel::ControllerSide& side) {
    stickHorizontal = side.stickHorizontal;
    stickVertical = side.stickVertical;
    stickButton = side.stickButton;
    stickTouch = side.stickTouch;
    // Takes the source's length as well as its values, replacing the entries set in Start.
    buttons.assign(side.buttons.begin(), side.buttons.end());
    bumper = side.trigger1;
    trigger = side.trigger2;
    option = side.option;
}

void ControllerDebugger::Start() {
    controller = Kardel::Controllers::GetController(0);
    left.buttons.assign(4, false);
    right.buttons.assign(4, false);
}

void ControllerDebugger::Update() {
    if (!controller) return;
    left.CopyFrom(controller->left);
    right.CopyFrom(controller->right);
}
