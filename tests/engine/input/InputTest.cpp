/*
 * Checks what game code reads from Input after a test has changed a ScriptedInput. Changes wait in
 * the script until a frame polls them, so the tests set state, run a frame with Step and then
 * read. Edges such as down, up, began and ended last for one frame, while held state stays until
 * it is changed. Unknown names and indexes are answered with a neutral value and a logged error,
 * which the tests catch with a LogCapture.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/input/ScriptedInput.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

// Gives each test a fresh world with scripted input in place of a real device.
class InputTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Install returns a reference, so the fixture keeps a plain pointer and does not delete
        // it. It runs after the base SetUp, once the world is ready.
        script = &ScriptedInput::Install();
    }
    void Step() { Application::RunFrame(0.02f); }
    ScriptedInput* script = nullptr;
};

// Walks one key through press, hold, release and rest. The down and up edges must each be gone one
// frame later, while GetKey follows the held state.
TEST_F(InputTest, KeyDownHoldsForExactlyOneFrame) {
    script->SetKey(KeyCode::Escape, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "nothing changes before the frame polls";
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    script->SetKey(KeyCode::Escape, false);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

// Counts the edge from a hook that runs inside the frame. Polling after the hook would also be
// caught by the first frame's count, and an edge that lasted too long would make the sum 2.
TEST_F(InputTest, DownIsSeenInsideTheFrameThatPolledIt) {
    int downsInUpdate = 0;
    Application::AddHook(FramePhase::Animation, [&] { downsInUpdate += Input::GetKeyDown(KeyCode::Space); });
    script->SetKey(KeyCode::Space, true);
    Step();
    Step();
    EXPECT_EQ(downsInUpdate, 1);
}

// The key is up again before the poll, so comparing held states alone would miss the tap. Both
// edges must be recorded although GetKey is false.
TEST_F(InputTest, TapBetweenFramesShowsBothEdgesInOneFrame) {
    script->Tap(KeyCode::A);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

// A joystick button answers to a name with its joystick's number and to one without a number,
// which matches the button on any joystick.
TEST_F(InputTest, KeysByInputName) {
    script->SetKey(KeyCode::LeftControl, true);
    script->SetKey(JoystickButton(1, 7), true);
    Step();
    EXPECT_TRUE(Input::GetKey("left ctrl"));
    EXPECT_TRUE(Input::GetKeyDown("joystick 1 button 7"));
    EXPECT_TRUE(Input::GetKeyDown("joystick button 7")) << "any joystick";
    EXPECT_FALSE(Input::GetKey("joystick 2 button 7"));
    LogCapture log;
    EXPECT_FALSE(Input::GetKey("no such key"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Input Key named: no such key is unknown"));
}

// The press comes from joystick 2, which shows that the button named A is not tied to the first
// joystick.
TEST_F(InputTest, NamedButtonsReadJoystickButtons) {
    script->SetKey(JoystickButton(2, 0), true);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("A"));
    EXPECT_TRUE(Input::GetButton("A"));
    EXPECT_FALSE(Input::GetButton("B"));
    LogCapture log;
    EXPECT_FALSE(Input::IsButtonDefined("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(log.entries().empty());
}

// Names are matched exactly, including case. The table probes both ends of the ranges: Axis 13 is
// defined and Axis 14 is not, the suffix [4] is accepted and [5] is not. Joystick 1 has no suffix,
// so Horizontal[1] is refused.
TEST_F(InputTest, AxisNamesAreDefinedOrFail) {
    struct Case {
        const char* name;
        bool defined;
    };
    const Case cases[] = {{"Horizontal", true},        {"Vertical", true},       {"Mouse X", true},
                          {"Mouse ScrollWheel", true}, {"Axis 3", true},         {"Axis 13", true},
                          {"Axis 13[4]", true},        {"Vertical[2]", true},    {"Axis 2", false},
                          {"Axis 14", false},          {"Horizontal[5]", false}, {"Horizontal[1]", false},
                          {"horizontal", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Input::IsAxisDefined(c.name), c.defined) << c.name;
        // The two queries must agree for each name, so a caller can use either as the test.
        EXPECT_EQ(Input::TryGetAxis(c.name).has_value(), c.defined) << c.name;
    }
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Axis 14"), 0.0f);
    EXPECT_TRUE(log.Contains(LogType::Error, "Input Axis Axis 14 is not setup."));
    EXPECT_FALSE(script->SetAxis("Axis 14", 1.0f));
}

TEST_F(InputTest, AxesFromKeysJoysticksAndMouse) {
    script->SetKey(KeyCode::D, true);
    script->SetJoystickAxis(1, 2, -0.5f);
    script->SetJoystickAxis(2, 3, 0.25f);
    script->SetMousePosition({100, 100});
    Step();
    // The first frame fixed the mouse at (100, 100), so this move is (30, -10). The axes scale it
    // by 0.1 to 3 and -1, and a scroll of 2 becomes 0.2 in the same way.
    script->SetMousePosition({130, 90});
    script->Scroll({0, 2});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Axis 3[2]"), 0.25f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Axis 3"), 0.0f) << "the plain name reads joystick 1";
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 90, 0));
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "no movement this frame";
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, MouseButtons) {
    script->SetMouseButton(1, true);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    script->SetMouseButton(1, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

// GetTouch takes an index, not a finger, so finger 3 is read at index 0. The move from (10, 10) to
// (15, 8) gives the delta (5, -2), and a frame without a move turns the phase to Stationary.
TEST_F(InputTest, TouchPhasesAndDeltas) {
    script->BeginTouch(3, {10, 10});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    script->MoveTouch(3, {15, 8});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, -2));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    script->EndTouch(3);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    LogCapture log;
    // With no touches left, index 0 is out of range. The call must log and return, so only the log
    // is checked.
    Input::GetTouch(0);
    EXPECT_FALSE(log.entries().empty());
}

// Both changes arrive before one poll. The end waits for the next frame, so that game code sees
// Began before Ended.
TEST_F(InputTest, TouchThatEndsBeforeItsFirstFrameStillBegins) {
    script->BeginTouch(0, {1, 1});
    script->EndTouch(0);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// The empty first name must stay in the list, since a name's place tells which joystick it belongs
// to.
TEST_F(InputTest, JoystickNamesKeepFreeSlots) {
    script->SetJoystickNames({"", "Pad"});
    Step();
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"", "Pad"}));
}

// Needs no world, as the names are pure lookups. Input names and enum names are separate spellings
// of one code, and button 19 is the last one per joystick, so 20 gives no value.
TEST(KeyCodeNames, RoundTrip) {
    EXPECT_EQ(KeyCodeFromInputName("joystick 1 button 19"), JoystickButton(1, 19));
    EXPECT_EQ(KeyCodeFromEnumName("Joystick1Button19"), JoystickButton(1, 19));
    EXPECT_EQ(KeyCodeFromEnumName("LeftShift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyCodeFromInputName("up"), KeyCode::UpArrow);
    EXPECT_EQ(InputName(KeyCode::W), "w");
    EXPECT_EQ(EnumName(KeyCode::Alpha1), "Alpha1");
    EXPECT_FALSE(KeyCodeFromInputName("joystick 1 button 20").has_value());
}

} // namespace
} // namespace engine
