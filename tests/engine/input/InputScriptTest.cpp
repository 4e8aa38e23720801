// The scripted input timeline: strict reading and playing at its seconds.
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>
#include <optional>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

// Holds no state of its own. A test that plays a script installs ScriptedInput first and then
// hands the script to Play, while the tests of refusal stop at Read and run no frames.
class InputScriptTest : public vqtest::WorldTest {};

TEST_F(InputScriptTest, PlaysEachStepAtItsSecond) {
    std::string error;
    auto script = InputScript::Read(R"({"steps": [
        {"at": 0, "keys": {"w": true}, "axes": {"Vertical": 0.5},
         "joystickNames": ["Xbox Controller", ""],
         "joystickAxes": [{"joystick": 1, "axis": 2, "value": -1}],
         "joystickButtons": {"joystick 1 button 0": true}},
        {"at": 0.1, "keys": {"w": false}, "joystickNames": []}]})",
                                    error);
    // Has to be an ASSERT: Play moves out of the optional, so going on without a value would
    // dereference an empty one.
    ASSERT_TRUE(script) << error;
    ScriptedInput::Install();
    InputScript::Play(std::move(*script));
    Application::RunFrame(0.02f);
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);
    EXPECT_TRUE(Input::GetKey(KeyCode::Joystick1Button0));
    // The empty name counts as a slot, so two names are expected. The size is asserted first
    // because the next line indexes the list.
    ASSERT_EQ(Input::GetJoystickNames().size(), 2u);
    EXPECT_EQ(Input::GetJoystickNames()[0], "Xbox Controller");
    Application::RunFrames(2, 0.02f);
    EXPECT_TRUE(Input::GetKey(KeyCode::W)) << "0.06 s: the second step is not due";
    Application::RunFrames(3, 0.02f);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    // An empty list in a step replaces the earlier names, unlike a step that leaves the key out.
    EXPECT_TRUE(Input::GetJoystickNames().empty());
}

// Follows two fingers and two mouse buttons through steps spaced 0.04 s apart, two frames each, so
// that the frame between two steps shows what happens when nothing new is due.
TEST_F(InputScriptTest, PlaysTheMouseAndTouchesWithTheirPhasesAndDeltas) {
    std::string error;
    auto script = InputScript::Read(R"({"steps": [
        {"at": 0, "mouse": {"position": [400, 300], "left": true, "right": true},
         "touches": [{"finger": 0, "phase": "began", "position": [100, 200]}]},
        {"at": 0.04, "touches": [{"finger": 0, "phase": "moved", "delta": [-5, 1]}]},
        {"at": 0.08, "mouse": {"left": false},
         "touches": [{"finger": 0, "phase": "moved", "position": [90, 201]},
                     {"finger": 1, "phase": "began", "position": [10, 10]},
                     {"finger": 1, "phase": "ended"}]},
        {"at": 0.12, "touches": [{"finger": 0, "phase": "canceled"}]}]})",
                                    error);
    ASSERT_TRUE(script) << error;
    ScriptedInput::Install();
    InputScript::Play(std::move(*script));
    // Looks a touch up by finger, because its index in the list can shift as fingers come and go.
    // A finger that is not listed gives nullopt, which equals no phase, so the comparison fails
    // instead of reading another finger's touch.
    auto phaseOf = [](int finger) -> std::optional<TouchPhase> {
        for (const Touch& t : Input::touches())
            if (t.fingerId == finger) return t.phase;
        return std::nullopt;
    };

    Application::RunFrame(0.02f); // the frame at 0.02 s plays the step at 0
    EXPECT_EQ(Input::mousePosition(), Vector3(400, 300, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));

    Application::RunFrame(0.02f); // 0.04: moved by the delta
    EXPECT_EQ(phaseOf(0), TouchPhase::Moved);
    // A step may give a move as a delta or as a position, and the other is worked out from the
    // last place: (100, 200) plus (-5, 1) is (95, 201).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(-5, 1));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(95, 201));
    Application::RunFrame(0.02f); // 0.06: held still
    EXPECT_EQ(phaseOf(0), TouchPhase::Stationary);

    Application::RunFrame(0.02f); // 0.08: to a position; finger 1 began and ended in one step
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The step at 0.08 names only the left button, so the right one stays held from the step at 0.
    EXPECT_TRUE(Input::GetMouseButton(1));
    // Here the step gave the position, so the delta is derived: (90, 201) minus (95, 201) is (-5,
    // 0).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(-5, 0));
    EXPECT_EQ(phaseOf(1), TouchPhase::Began);
    // At 0.10 no step is due. Finger 1 ended in the same step in which it began, so its end is
    // held back to this frame and both phases can be seen.
    Application::RunFrame(0.02f);
    EXPECT_EQ(phaseOf(1), TouchPhase::Ended);
    Application::RunFrame(0.02f); // 0.12
    EXPECT_EQ(phaseOf(0), TouchPhase::Canceled);
    Application::RunFrame(0.02f);
    // A canceled touch is reported for one frame, like an ended one, and is then dropped. Finger 1
    // left the list earlier, so nothing remains.
    EXPECT_EQ(Input::touchCount(), 0);
}

// One script that Read must refuse. The name becomes the last part of the test's name, so it has
// to be unique and made of letters, digits or underscores.
struct BadCase {
    const char* name;
    const char* text;
};
// Takes the parameter through WithParamInterface because the fixture is already a test class;
// TestWithParam would bring in a second Test base.
class MalformedScript : public InputScriptTest, public ::testing::WithParamInterface<BadCase> {};

// Asks for some error, not for a certain text. A new case should therefore be wrong in one way
// only, or it could pass for another reason than the one it is named after.
TEST_P(MalformedScript, IsRefusedWithTheReadersError) {
    std::string error;
    EXPECT_FALSE(InputScript::Read(GetParam().text, error));
    EXPECT_FALSE(error.empty());
}

// The brackets balance, so the text is well-formed JSON. A list inside joystickNames would be
// refused anyway, which is why the message is checked too: it shows that the depth limit stopped
// the reading.
TEST_F(InputScriptTest, DeepNestingIsRefusedByTheReadersLimit) {
    const std::string deep =
        R"({"steps": [{"at": 0, "joystickNames": )" + std::string(100000, '[') + std::string(100000, ']') + "}]}";
    std::string error;
    EXPECT_FALSE(InputScript::Read(deep, error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
}

// The large numbers each aim at one conversion. 1e39 fits a double but not a float, whose largest
// value is about 3.4e38, and 1e400 does not fit a double either. 2e6 fits a float and is refused
// for its size alone. Cut to 32 bits, 4294967297 would become joystick 1 and 4294967296 finger 0,
// both valid, so the range must be checked before narrowing. The joystick button name is good
// under joystickButtons but not under keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScript,
    ::testing::Values(
        BadCase{"NotJson", R"({"steps": [)"}, BadCase{"NoSteps", R"({})"},
        BadCase{"ExtraTopKey", R"({"steps": [], "loop": true})"},
        BadCase{"UnknownStepKey", R"({"steps": [{"at": 0, "wheel": 1}]})"},
        BadCase{"MouseNotObject", R"({"steps": [{"at": 0, "mouse": 1}]})"},
        BadCase{"MouseUnknownButton", R"({"steps": [{"at": 0, "mouse": {"side": true}}]})"},
        BadCase{"MousePositionOneNumber", R"({"steps": [{"at": 0, "mouse": {"position": [1]}}]})"},
        BadCase{"TouchesNotList", R"({"steps": [{"at": 0, "touches": {}}]})"},
        BadCase{"TouchNoPhase", R"({"steps": [{"at": 0, "touches": [{"finger": 0}]}]})"},
        BadCase{"TouchUnknownPhase", R"({"steps": [{"at": 0, "touches": [{"finger": 0, "phase": "held"}]}]})"},
        BadCase{"TouchNegativeFinger",
                R"({"steps": [{"at": 0, "touches": [{"finger": -1, "phase": "began", "position": [0, 0]}]}]})"},
        BadCase{"BeganWithoutPosition", R"({"steps": [{"at": 0, "touches": [{"finger": 0, "phase": "began"}]}]})"},
        BadCase{"MovedWithBoth", R"({"steps": [{"at": 0, "touches": [{"finger": 0, "phase": "moved",
                                   "position": [0, 0], "delta": [1, 0]}]}]})"},
        BadCase{"EndedWithPosition",
                R"({"steps": [{"at": 0, "touches": [{"finger": 0, "phase": "ended", "position": [0, 0]}]}]})"},
        BadCase{"TouchUnknownKey",
                R"({"steps": [{"at": 0, "touches": [{"finger": 0, "phase": "ended", "pressure": 1}]}]})"},
        BadCase{"MissingAt", R"({"steps": [{"keys": {"w": true}}]})"},
        BadCase{"OutOfOrder", R"({"steps": [{"at": 1}, {"at": 0.5}]})"},
        BadCase{"UnknownKey", R"({"steps": [{"at": 0, "keys": {"nokey": true}}]})"},
        BadCase{"JoystickButtonAsKey", R"({"steps": [{"at": 0, "keys": {"joystick 1 button 0": true}}]})"},
        BadCase{"HeldNotBool", R"({"steps": [{"at": 0, "keys": {"w": 1}}]})"},
        BadCase{"UnknownAxis", R"({"steps": [{"at": 0, "axes": {"Sideways": 1}}]})"},
        BadCase{"AxisText", R"({"steps": [{"at": 0, "axes": {"Vertical": "1"}}]})"},
        BadCase{"JoystickZero", R"({"steps": [{"at": 0, "joystickAxes": [{"joystick": 0, "axis": 1, "value": 1}]}]})"},
        BadCase{"NameNotText", R"({"steps": [{"at": 0, "joystickNames": [1]}]})"},
        // Numbers a float does not hold, or past any screen, and keys given twice.
        BadCase{"MouseAtInfinity", R"({"steps": [{"at": 0, "mouse": {"position": [1e39, 0]}}]})"},
        BadCase{"MousePastADouble", R"({"steps": [{"at": 0, "mouse": {"position": [0, 1e400]}}]})"},
        BadCase{"TouchFarOff",
                R"({"steps": [{"at": 0, "touches": [{"finger": 0, "phase": "began", "position": [1e300, 0]}]}]})"},
        BadCase{"DeltaFarOff",
                R"({"steps": [{"at": 0, "touches": [{"finger": 0, "phase": "moved", "delta": [0, 2e6]}]}]})"},
        BadCase{"AtPastAFloat", R"({"steps": [{"at": 1e39}]})"},
        BadCase{"AxisPastAFloat", R"({"steps": [{"at": 0, "axes": {"Vertical": -1e39}}]})"},
        BadCase{"JoystickValuePastAFloat",
                R"({"steps": [{"at": 0, "joystickAxes": [{"joystick": 1, "axis": 1, "value": 1e39}]}]})"},
        BadCase{"JoystickWrapsToOne",
                R"({"steps": [{"at": 0, "joystickAxes": [{"joystick": 4294967297, "axis": 1, "value": 1}]}]})"},
        BadCase{"HugeFinger",
                R"({"steps": [{"at": 0, "touches": [{"finger": 4294967296, "phase": "began", "position": [0, 0]}]}]})"},
        BadCase{"DuplicateKey", R"({"steps": [{"at": 0, "keys": {"w": true, "w": false}}]})"},
        BadCase{"DuplicateTopKey", R"({"steps": [], "steps": [{"at": 0}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine
