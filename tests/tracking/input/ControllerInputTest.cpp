// The controller, keyboard and mouse input components.
#include "tracking/input/ControllerInput.h"

#include <gtest/gtest.h>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/tracking_data/Controllers.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/input/ScriptedInput.h"
#include "support/WorldTest.h"
#include "tracking/input/KeyboardInput.h"
#include "tracking/input/MouseInput.h"

namespace vqtest {
namespace {

using namespace Kardel;
using engine::GameObject;

// The tests feed raw input in and read the result from event handlers hung on the input lists.
// Headset values go straight into the shared Controllers, written either by PadWriter within a
// frame or by the test after one; keys, axes and mouse buttons come from ScriptedInput. Order
// matters on an avatar, whose own step clears the controller: values must be written after that
// step and before the input component reads them. Tests that write after a frame therefore call
// Update or the query methods directly.
constexpr float kFrame = 1.0f / 60;

// The handler is shared between the list and the caller, so after a frame the test can read the
// value that the list passed on.
std::shared_ptr<ControllerEventHandler> Event(ControllerEventHandlers& list) {
    auto e = std::make_shared<ControllerEventHandler>(nullptr, EventHandler::Type::Continuous);
    list.events.push_back(e);
    return e;
}

// Writes controller 0 in its own frame step, between the avatar and the input.
class PadWriter : public engine::Behaviour {
    VQ_TYPE(PadWriter, engine::Behaviour)

public:
    // The values are written again in each frame because the avatar's clear would otherwise leave
    // nothing to read. In the lists below, the stick's vertical arrives in entry 0, buttons[2] in
    // entry 5 and trigger1 in entry 7. The 0.81 lies just above the 0.8 from which a trigger
    // counts as pressed.
    void Update() override {
        Controller* c = Controllers::GetController(0);
        c->left.stickVertical = 0.6f;
        c->left.trigger1 = 0.5f;
        c->right.buttons[2] = true;
        c->right.trigger1 = 0.81f;
    }
};
VQ_DEFINE_TYPE(PadWriter)

class ControllerInputTest : public WorldTest {
protected:
    // The humanoid component is added last, when the model already hangs under the root.
    Humanoid::HumanoidControl* Avatar() {
        GameObject* root = GameObject::Create("Avatar");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model);
        return root->AddComponent<Humanoid::HumanoidControl>();
    }
};

struct StickCase {
    bool touch, press;
    float value;
};
class StickButton : public ::testing::TestWithParam<StickCase> {};

// The value starts at -1 and gains 1 for a touch and 1 for a press. A press without a touch thus
// gives 0, the same as a touch alone, and both together give 1.
TEST_P(StickButton, TouchAndPressCountOneEach) {
    ControllerSide side;
    side.stickTouch = GetParam().touch;
    side.stickButton = GetParam().press;
    EXPECT_FLOAT_EQ(ControllerInput::ListValue(side, 2), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Table, StickButton,
                         ::testing::Values(StickCase{false, false, -1}, StickCase{true, false, 0},
                                           StickCase{false, true, 0}, StickCase{true, true, 1}));

TEST_F(ControllerInputTest, RunsAfterTheAvatarsClearAndFeedsEveryList) {
    Humanoid::HumanoidControl* h = Avatar();
    // Added between the avatar and the input, so its values land after the avatar's clear and
    // before the input reads them.
    h->gameObject()->AddComponent<PadWriter>();
    auto* input = h->gameObject()->AddComponent<ControllerInput>();
    std::vector<std::shared_ptr<ControllerEventHandler>> left, right;
    // One handler goes into each of the ten lists on either side, so a list fed from the wrong
    // source shows up as a wrong value.
    for (int i = 0; i < 10; ++i) {
        left.push_back(Event(input->leftInputEvents[static_cast<size_t>(i)]));
        right.push_back(Event(input->rightInputEvents[static_cast<size_t>(i)]));
    }
    engine::Application::RunFrames(2, kFrame);
    EXPECT_EQ(ControllerInputLists::FindOn(h->gameObject()), input);
    EXPECT_FLOAT_EQ(left[0]->floatValue(), 0.6f);
    EXPECT_FLOAT_EQ(right[5]->floatValue(), 1.0f);
    EXPECT_FLOAT_EQ(right[7]->floatValue(), 0.81f);
    // The resting values differ: the stick button rests at -1, since neither touch nor press has
    // added to it, while a plain button rests at 0.
    EXPECT_FLOAT_EQ(left[2]->floatValue(), -1.0f);
    EXPECT_FLOAT_EQ(left[3]->floatValue(), 0.0f);
    EXPECT_TRUE(input->rightTrigger1Pressed());
    EXPECT_FLOAT_EQ(input->leftStickVertical(), 0.6f);
}

// The pad does not replace what the headset hands left in the controller but adds to it. The sum
// is then held to 1, so two sources together cannot pass the range of a single one.
TEST_F(ControllerInputTest, PadAddsAfterTheHeadsetHandsAndClamps) {
    engine::ScriptedInput& scripted = engine::ScriptedInput::Install();
    Humanoid::HumanoidControl* h = Avatar();
    h->gameObject()->AddComponent<PadWriter>(); // the headset hands: left trigger 0.5 below
    auto* input = h->gameObject()->AddComponent<ControllerInput>();
    input->gameController = GameControllers::Xbox;
    auto trigger = Event(input->leftInputEvents[7]);
    auto stick = Event(input->leftInputEvents[0]);
    // With the Xbox layout, joystick button 4 feeds the left trigger1. Added to the 0.5 that
    // PadWriter left there, it takes the sum past 1, and the list gets 1.
    scripted.SetKey(static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::JoystickButton0) + 4), true);
    scripted.SetAxis("Vertical", 0.7f);
    engine::Application::RunFrames(2, kFrame);
    EXPECT_FLOAT_EQ(trigger->floatValue(), 1.0f);
    // 0.6 from the headset and 0.7 from the pad, clamped.
    EXPECT_FLOAT_EQ(stick->floatValue(), 1.0f);
}

struct TriggerCase {
    float trigger;
    bool touched, pressed;
};
class Trigger1 : public ControllerInputTest, public ::testing::WithParamInterface<TriggerCase> {};

// Touched and pressed are worked out from the controller at the moment of the call, so no frame is
// needed after the writes. There is no avatar here whose clear could wipe them.
TEST_P(Trigger1, PressedAboveEightTenthsTouchedAboveZero) {
    auto* input = GameObject::Create("Player")->AddComponent<ControllerInput>();
    engine::Application::RunFrame(kFrame);
    Controllers::GetController(0)->left.trigger1 = GetParam().trigger;
    Controllers::GetController(0)->right.trigger1 = GetParam().trigger;
    EXPECT_EQ(input->leftTrigger1Touched(), GetParam().touched);
    EXPECT_EQ(input->leftTrigger1Pressed(), GetParam().pressed);
    EXPECT_EQ(input->rightTrigger1Pressed(), GetParam().pressed);
}

// Both limits are strict: 0 is not a touch, and exactly 0.8 is a touch but not yet a press.
INSTANTIATE_TEST_SUITE_P(Values, Trigger1,
                         ::testing::Values(TriggerCase{0.0f, false, false}, TriggerCase{0.01f, true, false},
                                           TriggerCase{0.8f, true, false}, TriggerCase{0.81f, true, true}));

// The inputs are the left trigger1 and the stick touch; thumb and index are the curls expected
// after one Update.
struct CurlCase {
    float trigger1;
    bool stickTouch;
    float thumb, index;
};
class FingerCurls : public ControllerInputTest, public ::testing::WithParamInterface<CurlCase> {};

TEST_P(FingerCurls, TriggersCurlTheFingers) {
    Humanoid::HumanoidControl* h = Avatar();
    h->gameObject()->AddComponent<ControllerInput>();
    engine::Application::RunFrame(kFrame);
    // Set after the frame, read by the input.s own step.
    Controller* c = Controllers::GetController(0);
    auto* input = h->gameObject()->GetComponent<ControllerInput>();
    c->left.trigger1 = GetParam().trigger1;
    // With trigger2 held at -1 in all cases, the middle finger comes out with the same curl as the
    // index finger.
    c->left.trigger2 = -1.0f;
    c->left.stickTouch = GetParam().stickTouch;
    // Called directly, because another whole frame would start with the avatar's clear and lose
    // the values just written.
    input->Update();
    auto& fingers = h->leftHandTarget->fingers;
    EXPECT_FLOAT_EQ(fingers.thumb.curl(), GetParam().thumb);
    EXPECT_FLOAT_EQ(fingers.index.curl(), GetParam().index);
    EXPECT_FLOAT_EQ(fingers.middle.curl(), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Triggers, FingerCurls,
                         ::testing::Values(CurlCase{-1.0f, false, -0.5f, -0.1f}, CurlCase{-1.0f, true, -1.0f, -0.1f},
                                           CurlCase{0.5f, false, -0.5f, 0.5f}, CurlCase{0.5f, true, 0.5f, 0.5f},
                                           CurlCase{1.0f, true, 1.0f, 1.0f}));

// The first call creates the handler and the second one overwrites it, so a button bound this way
// keeps a single action. No frame runs here: the method names are stored and compared, not called.
TEST_F(ControllerInputTest, SetEventHandlerBindsOneBoolFromTheEventAndReplaces) {
    GameObject* player = GameObject::Create("Player");
    auto* input = player->AddComponent<ControllerInput>();
    GameObject* menu = GameObject::Create("Menu");
    auto* target = menu->AddComponent<PadWriter>();
    auto* list = input->GetInputEvent(false, ControllerInput::SideButton::Option);
    ASSERT_NE(list, nullptr);
    input->SetEventHandler(false, ControllerInput::SideButton::Option, target, "Toggle");
    ASSERT_EQ(list->events.size(), 1u);
    const FunctionCall& call = list->events.front()->functionCall;
    EXPECT_EQ(list->events.front()->eventType, EventHandler::Type::OnChange);
    // The call keeps the game object of the component it was given; which component is meant
    // survives as the type name in front of the slash.
    EXPECT_EQ(call.targetGameObject.get(), menu);
    EXPECT_EQ(call.methodName, "PadWriter/Toggle");
    ASSERT_EQ(call.parameters.size(), 1u);
    EXPECT_EQ(call.parameters[0].type, FunctionCall::ParameterType::Bool);
    EXPECT_TRUE(call.parameters[0].fromEvent);
    EXPECT_EQ(call.parameters[0].localProperty, "From Event");
    input->SetEventHandler(false, ControllerInput::SideButton::Option, target, "Other");
    EXPECT_EQ(list->events.size(), 1u);
    EXPECT_EQ(list->events.front()->functionCall.methodName, "PadWriter/Other");
    // No action, or a button outside 0..9, changes nothing.
    input->SetEventHandler(false, ControllerInput::SideButton::Option, nullptr, "X");
    input->SetEventHandler(false, static_cast<ControllerInput::SideButton>(10), target, "X");
    EXPECT_EQ(list->events.front()->functionCall.methodName, "PadWriter/Other");
    // A button past either end gives null instead of reading outside the ten lists, so callers
    // must check the result.
    EXPECT_EQ(input->GetInputEvent(true, static_cast<ControllerInput::SideButton>(10)), nullptr);
    EXPECT_EQ(input->GetInputEvent(true, static_cast<ControllerInput::SideButton>(-1)), nullptr);
}

TEST_F(ControllerInputTest, KeysFeedOneWhileHeld) {
    engine::ScriptedInput& scripted = engine::ScriptedInput::Install();
    auto* keyboard = GameObject::Create("Keys")->AddComponent<KeyboardInput>();
    // There are no key lists until someone adds them, one for each key, with the key code stored
    // as an int.
    keyboard->keyboardHandlers.emplace_back();
    keyboard->keyboardHandlers[0].keyCode = static_cast<int>(engine::KeyCode::Space);
    auto e = Event(keyboard->keyboardHandlers[0]);
    scripted.SetKey(engine::KeyCode::Space, true);
    engine::Application::RunFrame(kFrame);
    EXPECT_FLOAT_EQ(e->floatValue(), 1.0f);
    // Release shows in the next frame: the list falls back to 0 and does not keep the 1.
    scripted.SetKey(engine::KeyCode::Space, false);
    engine::Application::RunFrame(kFrame);
    EXPECT_FLOAT_EQ(e->floatValue(), 0.0f);
}

// The first three frames move the mouse while the list has no event, and nothing is stored. Once a
// handler is there, two frames of 0.5 add up to 1.0, starting from 0.
TEST_F(ControllerInputTest, MouseListsAccumulateFromZeroOnceTheyHaveAnEvent) {
    engine::ScriptedInput& scripted = engine::ScriptedInput::Install();
    auto* mouse = GameObject::Create("Mouse")->AddComponent<MouseInput>();
    EXPECT_EQ(mouse->mouseInputEvents[4].label, "Middle button");
    // SetAxis reports whether it accepted the axis; without it the sums below would mean nothing,
    // so the test stops here.
    ASSERT_TRUE(scripted.SetAxis("Mouse X", 0.5f));
    engine::Application::RunFrames(3, kFrame);
    // No event: no value kept.
    EXPECT_FLOAT_EQ(mouse->mouseInputEvents[1].floatValue(), 0.0f);
    auto e = Event(mouse->mouseInputEvents[1]);
    engine::Application::RunFrames(2, kFrame);
    EXPECT_FLOAT_EQ(e->floatValue(), 1.0f);
    // Mouse button 2 is the middle one and arrives in list 4.
    scripted.SetMouseButton(2, true);
    auto middle = Event(mouse->mouseInputEvents[4]);
    engine::Application::RunFrame(kFrame);
    EXPECT_FLOAT_EQ(middle->floatValue(), 1.0f);
}

} // namespace
} // namespace vqtest
