// The game-pad maps on a scripted joystick.
#include "tracking/input/TraditionalDevice.h"

#include <functional>
#include <gtest/gtest.h>

#include "avatar/tracking_data/Controllers.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel;
using engine::KeyCode;
using engine::ScriptedInput;

// The offset is added to the enumerator's integer value, so the joystick button codes must be
// consecutive: Button(4) is the code four after JoystickButton0.
KeyCode Button(int k) { return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + k); }
// Joystick1Button0 starts its own run of codes, apart from the one Button counts in. The headset
// row scripts a key from this run.
KeyCode Joystick1Button(int k) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Joystick1Button0) + k); }

// One row of the table. The script sets a single axis or key, read picks the field that should
// follow from it, and expected is a float even for buttons so that one comparison serves sticks,
// triggers and flags. The name becomes part of the gtest name, so it must be unique and hold only
// letters, digits and underscores.
struct MapCase {
    const char* name;
    GameControllers model;
    std::function<void(ScriptedInput&)> script;
    std::function<float(const Controller&)> read;
    float expected;
};
class PadMap : public WorldTest, public ::testing::WithParamInterface<MapCase> {};

// The input is scripted before the frame runs, and the pad is bound to a controller before it is
// updated; an update on an unbound pad writes nothing.
TEST_P(PadMap, RowWritesItsField) {
    ScriptedInput& input = ScriptedInput::Install();
    GetParam().script(input);
    engine::Application::RunFrame(1.0f / 60);
    Input::TraditionalDevice pad;
    Controller* c = pad.SetControllerID(0);
    ASSERT_NE(c, nullptr);
    c->Clear();
    // Has to follow Clear, which would wipe it. The seed shows that trigger1 is added to and not
    // overwritten: the OpenVR row expects 0.5 + 0.2 = 0.7, and the Xbox button row expects 0.5 + 1
    // to be held at 1.0.
    c->left.trigger1 = 0.5f; // a headset trigger already in the table
    pad.UpdateGameController(GetParam().model);
    EXPECT_FLOAT_EQ(GetParam().read(*c), GetParam().expected);
}

const auto flag = [](bool b) { return b ? 1.0f : 0.0f; };

// The same input means different things per model: Axis 4 is the right horizontal stick on Xbox,
// the negated right vertical on GameSmart (0.5 gives -0.5), and has no effect on Generic. The
// value 9 matches no named model here and must take the Generic map.
INSTANTIATE_TEST_SUITE_P(
    Models, PadMap,
    ::testing::Values(
        MapCase{"XboxRightStick", GameControllers::Xbox, [](ScriptedInput& i) { i.SetAxis("Axis 4", 0.7f); },
                [](const Controller& c) { return c.right.stickHorizontal; }, 0.7f},
        MapCase{"XboxB4ClampsOverTheHeadset", GameControllers::Xbox,
                [](ScriptedInput& i) { i.SetKey(Button(4), true); },
                [](const Controller& c) { return c.left.trigger1; }, 1.0f},
        MapCase{"XboxLeftTrigger2", GameControllers::Xbox, [](ScriptedInput& i) { i.SetAxis("Axis 9", 0.3f); },
                [](const Controller& c) { return c.left.trigger2; }, 0.3f},
        MapCase{"Ps4ButtonZeroIsButton3", GameControllers::PS4, [](ScriptedInput& i) { i.SetKey(Button(0), true); },
                [](const Controller& c) { return flag(c.right.buttons[2]); }, 1.0f},
        MapCase{"Ps4RightVertical", GameControllers::PS4, [](ScriptedInput& i) { i.SetAxis("Axis 6", -0.4f); },
                [](const Controller& c) { return c.right.stickVertical; }, -0.4f},
        MapCase{"SteelseriesLeftOption", GameControllers::Steelseries,
                [](ScriptedInput& i) { i.SetKey(Button(10), true); },
                [](const Controller& c) { return flag(c.left.option); }, 1.0f},
        MapCase{"SteelseriesLeftTrigger2", GameControllers::Steelseries,
                [](ScriptedInput& i) { i.SetAxis("Axis 13", 0.6f); },
                [](const Controller& c) { return c.left.trigger2; }, 0.6f},
        MapCase{"GameSmartRightVerticalNegated", GameControllers::GameSmart,
                [](ScriptedInput& i) { i.SetAxis("Axis 4", 0.5f); },
                [](const Controller& c) { return c.right.stickVertical; }, -0.5f},
        MapCase{"GameSmartTrigger2FromButton", GameControllers::GameSmart,
                [](ScriptedInput& i) { i.SetKey(Button(7), true); },
                [](const Controller& c) { return c.right.trigger2; }, 1.0f},
        MapCase{"HeadsetStickTouchFromJoystickOne", GameControllers::Oculus,
                [](ScriptedInput& i) { i.SetKey(Joystick1Button(17), true); },
                [](const Controller& c) { return flag(c.right.stickTouch); }, 1.0f},
        MapCase{"OpenVRLeftTrigger1Adds", GameControllers::OpenVR, [](ScriptedInput& i) { i.SetAxis("Axis 9", 0.2f); },
                [](const Controller& c) { return c.left.trigger1; }, 0.7f},
        MapCase{"GenericLeftStick", GameControllers::Generic, [](ScriptedInput& i) { i.SetAxis("Vertical", 1.0f); },
                [](const Controller& c) { return c.left.stickVertical; }, 1.0f},
        MapCase{"GenericHasNoRightStick", GameControllers::Generic, [](ScriptedInput& i) { i.SetAxis("Axis 4", 1.0f); },
                [](const Controller& c) { return c.right.stickHorizontal; }, 0.0f},
        MapCase{"UnknownModelIsGeneric", static_cast<GameControllers>(9),
                [](ScriptedInput& i) { i.SetKey(Button(1), true); },
                [](const Controller& c) { return flag(c.right.buttons[1]); }, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Index 0 is Horizontal and index 1 is Vertical; from index 2 on the name carries the index plus
// one, so 12 gives Axis 13. Controller 1 adds [2] to the name and controller 0 adds nothing.
TEST(TraditionalDeviceNames, ControllerOneReadsTheBracketedNames) {
    Input::TraditionalDevice pad;
    pad.SetControllerID(1);
    EXPECT_EQ(pad.axisName[0], "Horizontal[2]");
    EXPECT_EQ(pad.axisName[2], "Axis 3[2]");
    EXPECT_EQ(pad.axisName[12], "Axis 13[2]");
    EXPECT_TRUE(pad.axisAvailable[0]);
    // Binding the same pad again must rebuild the names, leaving no suffix from controller 1.
    pad.SetControllerID(0);
    EXPECT_EQ(pad.axisName[1], "Vertical");
}

TEST(TraditionalDeviceBinding, UnboundDoesNothing) {
    Input::TraditionalDevice pad;
    pad.UpdateGameController(GameControllers::Xbox);
    EXPECT_EQ(pad.controller, nullptr);
}

// Only the second joystick's axis is scripted, so controller 1 must follow it while controller 0
// stays at rest. This test has no fixture and resets the world itself on both sides.
TEST(TraditionalDeviceBinding, ControllerOneStickFromHorizontalTwo) {
    engine::World::Reset();
    ScriptedInput& input = ScriptedInput::Install();
    input.SetAxis("Horizontal[2]", -0.8f);
    engine::Application::RunFrame(1.0f / 60);
    Input::TraditionalDevice pad;
    Controller* c = pad.SetControllerID(1);
    c->Clear();
    pad.UpdateGameController(GameControllers::Xbox);
    EXPECT_FLOAT_EQ(c->left.stickHorizontal, -0.8f);
    EXPECT_FLOAT_EQ(Controllers::GetController(0)->left.stickHorizontal, 0.0f);
    engine::World::Reset();
}

} // namespace
} // namespace vqtest
