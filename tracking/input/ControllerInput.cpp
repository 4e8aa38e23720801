/*
 * Feeds a game pad into ten event lists for each hand and, if wanted, into the curl of the
 * avatar's fingers. Awake finds the hand targets and Start gets the controller, without which
 * Update does nothing. Update reads the pad first and then hands each side to the lists and the
 * fingers. One index from 0 to 9 means the same input in ListValue, in the lists and in
 * SideButton, so their order must change together.
 */
#include "tracking/input/ControllerInput.h"

#include <algorithm>

#include "avatar/events/EventReader.h"
#include "avatar/events/FunctionCall.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/pawn/PawnControl.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/tracking_data/Controllers.h"
#include "engine/core/GameObject.h"

namespace Kardel {

VQ_DEFINE_TYPE(ControllerInput)

const std::array<std::string, 7> ControllerInput::eventTypeLabels = {
    "Never", "On Press", "On Release", "While Down", "While Up", "On Change", "Continuous"};

void ControllerInput::Register(engine::TypeInfo& type) {
    type.Field("gameController", &ControllerInput::gameController);
    type.Field("fingerMovements", &ControllerInput::fingerMovements);
    type.JsonField("leftInputEvents", &ControllerInput::ReadLeftInputEvents);
    type.JsonField("rightInputEvents", &ControllerInput::ReadRightInputEvents);
}

bool ControllerInput::ReadLeftInputEvents(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadControllerLists(json, leftInputEvents, links, this);
}

bool ControllerInput::ReadRightInputEvents(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadControllerLists(json, rightInputEvents, links, this);
}

// These names belong to the inputs that ListValue gives for indexes 0 and 1, so the order of the
// two must match it.
ControllerInput::ControllerInput() : traditionalInput(std::make_unique<Input::TraditionalDevice>()) {
    leftInputEvents[0].defaultParameterProperty = "leftStickVertical";
    leftInputEvents[1].defaultParameterProperty = "leftStickHorizontal";
}

ControllerInput::~ControllerInput() = default;

void ControllerInput::Awake() {
    pawn = GetComponent<Pawn::PawnControl>();
    humanoid = GetComponent<Humanoid::HumanoidControl>();
    // The hand targets are taken over once, here. Without a humanoid they stay null and the finger
    // step is skipped, while the events still work.
    if (humanoid) {
        leftHandTarget = humanoid->leftHandTarget;
        rightHandTarget = humanoid->rightHandTarget;
    }
}

void ControllerInput::Start() { controller = traditionalInput->SetControllerID(0); }

float ControllerInput::ListValue(const ControllerSide& side, int index) {
    auto flag = [](bool b) { return b ? 1.0f : 0.0f; };
    switch (index) {
    case 0:
        return side.stickVertical;
    case 1:
        return side.stickHorizontal;
    case 2:
        // Folds two flags into one value: -1 when untouched, 0 when only touched and 1 when
        // touched and pressed.
        return flag(side.stickTouch) + flag(side.stickButton) - 1.0f;
    case 3:
    case 4:
    case 5:
    case 6:
        // Indexes 3 to 6 map to buttons 0 to 3.
        return flag(side.buttons[static_cast<size_t>(index - 3)]);
    case 7:
        return side.trigger1;
    case 8:
        return side.trigger2;
    case 9:
        return flag(side.option);
    default:
        return 0.0f;
    }
}

void ControllerInput::Update() {
    if (!controller) return;
    // After the avatar's clear and its headset hands: the pad adds and clamps.
    traditionalInput->UpdateGameController(gameController);
    // Comes after the pad is read, so the events and the fingers work with this frame's input.
    UpdateInputList(leftInputEvents, controller->left);
    UpdateInputList(rightInputEvents, controller->right);
    if (fingerMovements) {
        if (leftHandTarget) UpdateFingers(leftHandTarget.get(), controller->left);
        if (rightHandTarget) UpdateFingers(rightHandTarget.get(), controller->right);
    }
}

void ControllerInput::UpdateInputList(std::array<ControllerEventHandlers, 10>& lists, const ControllerSide& side) {
    // Each list pushes over its own snapshot: sockets may lend events meanwhile.
    for (int i = 0; i < 10; ++i) lists[static_cast<size_t>(i)].SetFloatValue(ListValue(side, i));
}

void ControllerInput::UpdateFingers(Humanoid::HandTarget* handTarget, const ControllerSide& side) {
    auto& fingers = handTarget->fingers;
    const float stronger = std::max(side.trigger1, side.trigger2);
    // A thumb on the stick closes with the stronger trigger; off the stick it gets a fixed
    // negative curl.
    fingers.thumb.SetCurl(side.stickTouch ? stronger : -0.5f);
    // Negative input counts for only a tenth, so -1 becomes -0.1. With triggers at 0.2 and 0.8 the
    // index finger gets 0.2 and the other three 0.8.
    auto curl = [](float input) { return input < 0.0f ? input * 0.1f : input; };
    fingers.index.SetCurl(curl(side.trigger1));
    fingers.middle.SetCurl(curl(stronger));
    fingers.ring.SetCurl(curl(stronger));
    fingers.little.SetCurl(curl(stronger));
}

namespace {
const ControllerSide* SideOf(const Controller* c, bool left) {
    // Before Start has set the controller, the shared controller 0 is used if the controllers
    // exist. Otherwise the result is null, which the getters below turn into 0.
    if (!c) c = Controllers::exists() ? Controllers::GetController(0) : nullptr;
    return c ? (left ? &c->left : &c->right) : nullptr;
}
} // namespace

float ControllerInput::leftStickVertical() const {
    const ControllerSide* s = SideOf(controller, true);
    return s ? s->stickVertical : 0.0f;
}
float ControllerInput::leftStickHorizontal() const {
    const ControllerSide* s = SideOf(controller, true);
    return s ? s->stickHorizontal : 0.0f;
}
float ControllerInput::rightStickVertical() const {
    const ControllerSide* s = SideOf(controller, false);
    return s ? s->stickVertical : 0.0f;
}
float ControllerInput::rightStickHorizontal() const {
    const ControllerSide* s = SideOf(controller, false);
    return s ? s->stickHorizontal : 0.0f;
}
float ControllerInput::leftTrigger1() const {
    const ControllerSide* s = SideOf(controller, true);
    return s ? s->trigger1 : 0.0f;
}
float ControllerInput::rightTrigger1() const {
    const ControllerSide* s = SideOf(controller, false);
    return s ? s->trigger1 : 0.0f;
}

// Gives the list itself, not a copy, so changes made through the pointer take effect. It points
// into this component and must not outlive it; a button outside 0 to 9 gives null.
ControllerEventHandlers* ControllerInput::GetInputEvent(bool isLeft, SideButton button) {
    const int i = static_cast<int>(button);
    if (i < 0 || i > 9) return nullptr;
    return &InputEvents(isLeft)[static_cast<size_t>(i)];
}

// Points the first event of a list at a method of the target and creates that event if the list is
// empty. Further events in the list stay as they are, and a null target or a button out of range
// changes nothing.
void ControllerInput::SetEventHandler(bool isLeft, SideButton button, engine::Component* target,
                                      std::string_view method) {
    ControllerEventHandlers* list = GetInputEvent(isLeft, button);
    if (!list || !target) return;
    if (list->events.empty())
        list->events.push_back(std::make_shared<ControllerEventHandler>(nullptr, EventHandler::Type::OnChange));
    ControllerEventHandler& e = *list->events.front();
    e.eventType = EventHandler::Type::OnChange;
    // A fresh call: the old one keeps the method it resolved for its old target.
    e.functionCall = FunctionCall();
    e.functionCall.targetGameObject = FunctionCall::GetGameObject(target);
    // The method is stored with its type in front: Jump on a component of type Player becomes
    // Player/Jump.
    e.functionCall.methodName = target->GetTypeName() + "/" + std::string(method);
    e.functionCall.parameters.clear();
    FunctionCall::Parameter& p = e.functionCall.AddParameter();
    p.type = FunctionCall::ParameterType::Bool;
    // The argument is taken from the event when it fires, so the method receives the state of the
    // button and not a stored constant.
    p.fromEvent = true;
    p.localProperty = "From Event";
}

} // namespace Kardel
