// The scripted input timeline: strict reading and playing at its seconds.
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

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
    ASSERT_TRUE(script) << error;
    ScriptedInput::Install();
    InputScript::Play(std::move(*script));
    Application::RunFrame(0.02f);
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);
    EXPECT_TRUE(Input::GetKey(KeyCode::Joystick1Button0));
    ASSERT_EQ(Input::GetJoystickNames().size(), 2u);
    EXPECT_EQ(Input::GetJoystickNames()[0], "Xbox Controller");
    Application::RunFrames(2, 0.02f);
    EXPECT_TRUE(Input::GetKey(KeyCode::W)) << "0.06 s: the second step is not due";
    Application::RunFrames(3, 0.02f);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetJoystickNames().empty());
}

struct BadCase {
    const char* name;
    const char* text;
};
class MalformedScript : public InputScriptTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(MalformedScript, IsRefusedWithTheReadersError) {
    std::string error;
    EXPECT_FALSE(InputScript::Read(GetParam().text, error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScript,
    ::testing::Values(
        BadCase{"NotJson", R"({"steps": [)"}, BadCase{"NoSteps", R"({})"},
        BadCase{"ExtraTopKey", R"({"steps": [], "loop": true})"},
        BadCase{"UnknownStepKey", R"({"steps": [{"at": 0, "mouse": 1}]})"},
        BadCase{"MissingAt", R"({"steps": [{"keys": {"w": true}}]})"},
        BadCase{"OutOfOrder", R"({"steps": [{"at": 1}, {"at": 0.5}]})"},
        BadCase{"UnknownKey", R"({"steps": [{"at": 0, "keys": {"nokey": true}}]})"},
        BadCase{"JoystickButtonAsKey", R"({"steps": [{"at": 0, "keys": {"joystick 1 button 0": true}}]})"},
        BadCase{"HeldNotBool", R"({"steps": [{"at": 0, "keys": {"w": 1}}]})"},
        BadCase{"UnknownAxis", R"({"steps": [{"at": 0, "axes": {"Sideways": 1}}]})"},
        BadCase{"AxisText", R"({"steps": [{"at": 0, "axes": {"Vertical": "1"}}]})"},
        BadCase{"JoystickZero", R"({"steps": [{"at": 0, "joystickAxes": [{"joystick": 0, "axis": 1, "value": 1}]}]})"},
        BadCase{"NameNotText", R"({"steps": [{"at": 0, "joystickNames": [1]}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine
