/*
 * Feeds hand-made SDL events to the window's input source and checks what the engine's Input then
 * reports. Each test passes events to Handle and calls Input::Advance to make them the current
 * frame, so down, up and delta values last for one frame while held state carries on. Coordinates
 * are turned from SDL's top-left origin to a bottom-left one. The pad test instead takes its
 * events from SDL's own queue, using a virtual joystick.
 */
#include "engine/window/WindowInput.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

class WindowInputTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        input = std::make_shared<WindowInput>();
        // Needed for the coordinate checks: it supplies the height for flipping y and the scale
        // for touch positions, which SDL gives as fractions.
        input->SetWindowSize(640, 480);
        Input::SetSource(input);
    }
    // One frame of input after these events.
    void Frame(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) input->Handle(e);
        Input::Advance();
    }
    static SDL_Event Key(SDL_Keycode key, bool down) {
        // Zeroing the event first leaves fields that a test does not set at 0 instead of at random
        // values.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        return e;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = 0, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events use different members of the SDL union, so the coordinates must
        // be written to the one that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
        }
        return e;
    }
    // The position is a fraction of the window, 0 to 1, with y counted from the top.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        return e;
    }
    // Shared with Input once SetUp has installed it, so resetting this pointer alone does not
    // destroy the source.
    std::shared_ptr<WindowInput> input;
};

TEST_F(WindowInputTest, KeysReachKeyCodesAndTheAxesTheyDrive) {
    struct Case {
        SDL_Keycode key;
        KeyCode code;
        const char* axis; // the axis the key moves, or null
        float value;
    };
    const Case cases[] = {
        {SDLK_w, KeyCode::W, "Vertical", 1},
        {SDLK_s, KeyCode::S, "Vertical", -1},
        {SDLK_a, KeyCode::A, "Horizontal", -1},
        {SDLK_RIGHT, KeyCode::RightArrow, "Horizontal", 1},
        {SDLK_LSHIFT, KeyCode::LeftShift, nullptr, 0},
        {SDLK_RCTRL, KeyCode::RightControl, nullptr, 0},
        {SDLK_F5, KeyCode::F5, nullptr, 0},
        {SDLK_7, KeyCode::Alpha7, nullptr, 0},
        {SDLK_ESCAPE, KeyCode::Escape, nullptr, 0},
        {SDLK_PAGEDOWN, KeyCode::PageDown, nullptr, 0},
    };
    // Each case runs press, hold and release. The final anyKey check makes sure that nothing stays
    // held to disturb the next key's axis reading.
    for (const Case& c : cases) {
        SCOPED_TRACE(InputName(c.code));
        Frame({Key(c.key, true)});
        EXPECT_TRUE(Input::GetKeyDown(c.code));
        // No event arrives in this frame: the key is still held, but it no longer counts as newly
        // pressed.
        Frame({});
        EXPECT_TRUE(Input::GetKey(c.code));
        EXPECT_FALSE(Input::GetKeyDown(c.code));
        if (c.axis) {
            EXPECT_EQ(Input::GetAxis(c.axis), c.value);
        }
        Frame({Key(c.key, false)});
        EXPECT_TRUE(Input::GetKeyUp(c.code));
        EXPECT_FALSE(Input::anyKey());
    }
}

TEST_F(WindowInputTest, TheMouseReadsFromTheBottomLeftAndIgnoresWhatTouchesMakeOfIt) {
    // Row 50 from the top becomes 480 - 1 - 50 = 429, because rows run from 0 to 479.
    Frame({Mouse(SDL_MOUSEMOTION, 100, 50)});
    EXPECT_EQ(Input::mousePosition().x, 100.0f);
    EXPECT_EQ(Input::mousePosition().y, 429.0f);
    // Ten pixels right and ten up give 1.0 on each axis, a tenth per pixel. SDL's y falls from 50
    // to 40, yet Mouse Y is positive because up counts as positive.
    Frame({Mouse(SDL_MOUSEMOTION, 110, 40)});
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 1.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), 1.0f, 1e-5f);
    // SDL numbers left, middle and right as 1, 2 and 3, while Input uses 0 for left, 1 for right
    // and 2 for middle. Pressing right and left catches a plain subtraction of one.
    Frame(
        {Mouse(SDL_MOUSEBUTTONDOWN, 110, 40, SDL_BUTTON_RIGHT), Mouse(SDL_MOUSEBUTTONDOWN, 110, 40, SDL_BUTTON_LEFT)});
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(2));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Frame({wheel, Mouse(SDL_MOUSEBUTTONUP, 110, 40, SDL_BUTTON_RIGHT)});
    EXPECT_EQ(Input::mouseScrollDelta().y, 2.0f);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    // A finger's synthesised pointer moves nothing; the finger reports itself.
    Frame({Mouse(SDL_MOUSEMOTION, 600, 400, 0, SDL_TOUCH_MOUSEID),
           Mouse(SDL_MOUSEBUTTONUP, 600, 400, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(Input::mousePosition().x, 110.0f);
    // The left button was pressed by the real mouse and never released by it. The button-up
    // carrying the touch id must not let it go.
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(WindowInputTest, FingersBeginMoveAndEndAsTouchesInPixels) {
    // Half of 640 is 320. A quarter down from the top of 480 is 120, which is 360 from the bottom.
    Frame({Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position.x, 320.0f);
    EXPECT_EQ(Input::GetTouch(0).position.y, 360.0f);
    // SDL's finger ids can be any number, so they are mapped to small ones: 9001 became 0 and 42
    // becomes 1. The first finger sends nothing in this frame and turns Stationary.
    Frame({Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // Moving from 0.25 to 0.5 is 120 pixels down, which is negative with y counted upwards.
    Frame({Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition.y, -120.0f);
    // A lifted finger stays listed for this one frame as Ended, so its end can be seen; the next
    // frame drops it.
    Frame({Finger(SDL_FINGERUP, 9001, 0.5f, 0.5f)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame({});
    ASSERT_EQ(Input::touchCount(), 1);
    // The freed number goes to the next finger down.
    Frame({Finger(SDL_FINGERDOWN, 7, 0.9f, 0.9f)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(WindowInputTest, TypedTextWithBackspaceAndReturn) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text is "ab" and a letter that takes two bytes in UTF-8. SDL_strlcpy keeps the copy
    // within the event's fixed array and ends it with a zero.
    SDL_strlcpy(text.text.text, "ab\xc3\xa9", sizeof text.text.text);
    // Backspace is passed on as a character and does not erase anything here; applying it is left
    // to the reader of the string. Return arrives as a newline.
    Frame({text, Key(SDLK_BACKSPACE, true), Key(SDLK_RETURN, true)});
    EXPECT_EQ(Input::inputString(), "ab\xc3\xa9\b\n");
    Frame({});
    EXPECT_EQ(Input::inputString(), "");
}

// SDL's virtual joystick stands in for a pad plugged in and pulled out.
TEST_F(WindowInputTest, PadsConnectByTheirSdlNameDriveAxesAndButtonsAndDisconnect) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // SDL_JoystickUpdate turns changes of the virtual pad into queued events, so it has to run
    // before the queue is emptied into Handle. Advance comes last to publish them.
    auto pump = [&] {
        SDL_JoystickUpdate();
        for (SDL_Event e; SDL_PollEvent(&e);) input->Handle(e);
        Input::Advance();
    };
    pump(); // whatever the machine has plugged in
    // The machine may have real pads, so later checks are relative to this count.
    const size_t before = Input::GetJoystickNames().size();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 12, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    const std::string name = SDL_JoystickNameForIndex(index);
    pump();
    std::vector<std::string> names = Input::GetJoystickNames();
    ASSERT_EQ(names.size(), before + 1);
    EXPECT_EQ(names.back(), name);
    // Pad numbers start at 1, so the newest pad's number equals the length of the list.
    const int slot = static_cast<int>(names.size());

    // SDL finds a joystick by instance id only while it is open. The test never opens it, so a
    // non-null result shows that handling the added event did.
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(pad, nullptr);
    SDL_JoystickSetVirtualAxis(pad, 1, -32768); // the left stick pushed up
    SDL_JoystickSetVirtualButton(pad, 2, SDL_PRESSED);
    pump();
    // SDL reports up as the negative end of the axis, while Vertical reads +1. This is checked
    // only when the virtual pad is the first one.
    if (slot == 1) {
        EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    }
    EXPECT_TRUE(Input::GetKey(JoystickButton(slot, 2)));
    EXPECT_TRUE(Input::GetKey(JoystickButton(0, 2))) << "button 2 of any joystick";

    // Detached with button 2 still held, so the source has to clear the button itself. The name
    // list keeps its length, which leaves the other pads' numbers unchanged.
    SDL_JoystickDetachVirtual(index);
    pump();
    names = Input::GetJoystickNames();
    ASSERT_EQ(names.size(), before + 1);
    EXPECT_EQ(names.back(), "") << "a pulled-out pad leaves an empty name";
    EXPECT_FALSE(Input::GetKey(JoystickButton(slot, 2))) << "nothing stays held";
    // Drops the fixture's reference and then the one held by Input before SDL's joystick part
    // shuts down, so that the source is not left using it afterwards. The pump must not be called
    // after this, since it uses the pointer.
    input.reset();
    Input::SetSource(nullptr);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

} // namespace
} // namespace engine
