/*
 * Translates SDL events into calls on a scripted input state, which Poll then hands on. Handle is
 * the one way in for events, and it turns SDL's top-left positions into bottom-left ones with the
 * size last given to SetWindowSize, so that size has to follow the window. Joysticks pass through
 * a fixed table of slots and fingers through a map of small numbers, because SDL's own ids for
 * both are arbitrary while the state wants low, stable numbers.
 */
#include "engine/window/WindowInput.h"

#include <SDL.h>
#include <algorithm>
#include <optional>

#include "engine/core/Debug.h"

namespace engine {
namespace {

// Gives nullopt for a key without a counterpart, and Handle then leaves the key state alone.
std::optional<KeyCode> KeyFor(SDL_Keycode key) {
    // Letters, digits and the control characters share their codes with SDL's.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return static_cast<KeyCode>(key);
    // Relies on KeyCode keeping F1 to F12 consecutive, as SDL does: SDLK_F5 is four past SDLK_F1,
    // so it becomes KeyCode::F1 + 4.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + static_cast<int>(key - SDLK_F1));
    switch (key) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_INSERT:
        return KeyCode::Insert;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    default:
        return std::nullopt;
    }
}

// SDL's buttons 1 left, 2 middle, 3 right, 4 and 5 the side buttons.
std::optional<int> MouseButtonFor(uint8_t button) {
    // The numbering is not SDL's less one, since right and middle change places: SDL's 3 (right)
    // becomes 1 and its 2 (middle) becomes 2.
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return std::nullopt;
    }
}

} // namespace

// Window lets go of its reference before it quits SDL's joystick subsystem, so when that is the
// last reference these handles are closed while the subsystem is still up.
WindowInput::~WindowInput() {
    for (Pad& pad : pads_)
        if (pad.handle) SDL_JoystickClose(static_cast<SDL_Joystick*>(pad.handle));
}

void WindowInput::SetWindowSize(int width, int height) {
    // At least 1 each way, so a zero or negative size cannot turn the flipped and scaled positions
    // below negative.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void WindowInput::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        if (auto code = KeyFor(e.key.keysym.sym)) state_.SetKey(*code, down);
        // Text events bring printable text only, so backspace and Enter are typed from the key
        // press. SDL repeats the press while a key is held, and each repeat types again.
        if (down && e.key.keysym.sym == SDLK_BACKSPACE) state_.Type("\b");
        if (down && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) state_.Type("\n");
        break;
    }
    case SDL_TEXTINPUT:
        state_.Type(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break; // the finger reports itself
        // In a window 600 high, SDL's top row 0 becomes 599 and its bottom row 599 becomes 0.
        state_.SetMousePosition({static_cast<float>(e.motion.x), static_cast<float>(height_ - 1 - e.motion.y)});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        // The position is set before the button, so the press belongs to the place where it
        // happened even if no motion event came first.
        state_.SetMousePosition({static_cast<float>(e.button.x), static_cast<float>(height_ - 1 - e.button.y)});
        if (auto b = MouseButtonFor(e.button.button)) state_.SetMouseButton(*b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        state_.Scroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions come as fractions of the window: (0.25, 0.25) in an 800 by 600 window
        // is (200, 450) from the bottom left.
        const Vector2 at{e.tfinger.x * static_cast<float>(width_), (1.0f - e.tfinger.y) * static_cast<float>(height_)};
        // Only a finger going down may be given a number; a move or lift of an unknown finger
        // yields -1 and is dropped.
        const int finger = FingerOf(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (finger < 0) break;
        if (e.type == SDL_FINGERDOWN) {
            state_.BeginTouch(finger, at);
        } else if (e.type == SDL_FINGERMOTION) {
            state_.MoveTouch(finger, at);
        } else {
            // The lift carries a last position, which must be set before the touch ends. Erasing
            // the entry afterwards frees the number for the next finger.
            state_.MoveTouch(finger, at);
            state_.EndTouch(finger);
            fingers_.erase(e.tfinger.fingerId);
        }
        break;
    }
    case SDL_JOYDEVICEADDED:
        JoystickAdded(e.jdevice.which);
        break;
    case SDL_JOYDEVICEREMOVED:
        JoystickRemoved(e.jdevice.which);
        break;
    case SDL_JOYAXISMOTION: {
        const int slot = SlotOf(e.jaxis.which);
        if (slot < 0) break;
        // The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
        float value = std::clamp(static_cast<float>(e.jaxis.value) / 32767.0f, -1.0f, 1.0f);
        // SDL reports a stick pushed up as negative; the vertical axis reads up as positive, as W does.
        if (e.jaxis.axis == 1) value = -value;
        // The state counts joysticks and axes from 1, SDL from 0: axis 1 of the pad in slot 0 is
        // axis 2 of joystick 1.
        state_.SetJoystickAxis(slot + 1, e.jaxis.axis + 1, value);
        break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
        const int slot = SlotOf(e.jbutton.which);
        if (slot < 0 || e.jbutton.button >= kJoystickButtons) break;
        state_.SetKey(JoystickButton(slot + 1, e.jbutton.button), e.type == SDL_JOYBUTTONDOWN);
        break;
    }
    default:
        break;
    }
}

void WindowInput::JoystickAdded(int deviceIndex) {
    // Takes the lowest free slot, so a pad plugged in after another left gets the vacated joystick
    // number.
    auto free = std::find_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.instance < 0; });
    if (free == pads_.end()) {
        Debug::LogWarning(
            "Joystick " +
            std::string(SDL_JoystickNameForIndex(deviceIndex) ? SDL_JoystickNameForIndex(deviceIndex) : "") +
            " not used: four are connected");
        return;
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) {
        Debug::LogWarning(std::string("Joystick could not be opened: ") + SDL_GetError());
        return;
    }
    // The device index only serves to open the pad; later axis, button and removal events carry
    // the instance id, which SlotOf looks up.
    free->instance = SDL_JoystickInstanceID(joystick);
    free->handle = joystick;
    const char* name = SDL_JoystickName(joystick);
    free->name = name ? name : "";
    namedSlots_ = std::max(namedSlots_, static_cast<size_t>(free - pads_.begin()) + 1);
    PublishJoystickNames();
}

void WindowInput::JoystickRemoved(int32_t instance) {
    const int slot = SlotOf(instance);
    // A pad that never got a slot, such as a fifth one, is ignored here.
    if (slot < 0) return;
    Pad& pad = pads_[static_cast<size_t>(slot)];
    // Let go of whatever the pad held, so nothing stays pressed.
    for (int b = 0; b < kJoystickButtons; ++b) state_.SetKey(JoystickButton(slot + 1, b), false);
    for (int a = 1; a <= 28; ++a) state_.SetJoystickAxis(slot + 1, a, 0.0f);
    SDL_JoystickClose(static_cast<SDL_Joystick*>(pad.handle));
    // The default Pad has instance -1, which marks the slot free, and an empty name. The other
    // pads keep their slots, so their joystick numbers do not shift.
    pad = Pad{};
    PublishJoystickNames();
}

int WindowInput::SlotOf(int32_t instance) const {
    for (size_t i = 0; i < pads_.size(); ++i)
        if (pads_[i].instance == instance) return static_cast<int>(i);
    return -1;
}

void WindowInput::PublishJoystickNames() {
    std::vector<std::string> names;
    for (size_t i = 0; i < namedSlots_; ++i) names.push_back(pads_[i].name);
    state_.SetJoystickNames(std::move(names));
}

// Gives the finger's number, or with `add` the smallest unused one: with 0, 1 and 2 down, lifting
// 1 makes the next finger 1.
int WindowInput::FingerOf(int64_t finger, bool add) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!add) return -1;
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

} // namespace engine
