#pragma once
// Key codes of keyboard keys, mouse buttons and joystick buttons, with the two
// text forms the system uses: input names ("left shift", "joystick 1 button 0")
// for Input::GetKey(name), and enum names ("LeftShift", "Joystick1Button0")
// for key codes configured in scene data.
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift,
    RightControl,
    LeftControl,
    RightAlt,
    LeftAlt,
    Mouse0 = 323,
    Mouse1,
    Mouse2,
    Mouse3,
    Mouse4,
    Mouse5,
    Mouse6,
    // Button k of any joystick, then of joysticks 1 to 4.
    JoystickButton0 = 330,
    Joystick1Button0 = 350,
    Joystick2Button0 = 370,
    Joystick3Button0 = 390,
    Joystick4Button0 = 410,
    LastJoystickButton = 429,
};

inline constexpr int kKeyCodeLimit = 430;
inline constexpr int kJoystickButtons = 20;
inline constexpr int kJoysticks = 4;

// Button `button` (0–19) of joystick `joystick` (1–4), or of any joystick for 0.
constexpr KeyCode JoystickButton(int joystick, int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + joystick * kJoystickButtons + button);
}
constexpr KeyCode MouseButton(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

// "a", "left ctrl", "up", "mouse 0", "joystick button 3", "joystick 2 button 17".
std::optional<KeyCode> KeyCodeFromInputName(std::string_view name);
// "A", "LeftControl", "UpArrow", "Mouse0", "JoystickButton3", "Joystick2Button17".
std::optional<KeyCode> KeyCodeFromEnumName(std::string_view name);
// Empty for codes without a key.
std::string_view InputName(KeyCode code);
std::string_view EnumName(KeyCode code);

} // namespace engine
