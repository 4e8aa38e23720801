/*
 * Turns polled input into per-world key, mouse, touch and axis state that game code reads by key
 * code or by name. State is reached through Hooked(), which on first use in a world registers the
 * per-frame step and makes sure there is a source to poll. Advance() then rebuilds the frame's
 * data and the down and up bits from the source, while held bits carry over from frame to frame.
 * The query methods read that result and change no input state, so until Advance() has first run
 * they see the defaults. Axis and button names come from fixed tables that do not depend on the
 * world.
 */
#include "engine/input/Input.h"

#include <cmath>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PerWorld.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"

namespace engine {
namespace {

// Mouse axes report pixels moved times this, as the usual input settings do.
constexpr float kMouseSensitivity = 0.1f;

enum class AxisKind { KeysAndJoystick, MouseX, MouseY, Wheel };

// Keys left at None add nothing to the axis, so an entry may use the stick alone, as
// "Horizontal[2]" does.
struct AxisDef {
    AxisKind kind = AxisKind::KeysAndJoystick;
    KeyCode positive = KeyCode::None, negative = KeyCode::None;
    KeyCode altPositive = KeyCode::None, altNegative = KeyCode::None;
    int joystick = 0; // 1–4
    int joyAxis = 0;  // 1–28; 0 none
};

// Built once, on the first call. The transparent std::less<> lets find() and contains() take a
// string_view without building a string.
const std::map<std::string, AxisDef, std::less<>>& Axes() {
    static const auto axes = [] {
        std::map<std::string, AxisDef, std::less<>> m;
        for (int j = 1; j <= kJoysticks; ++j) {
            std::string suffix = j == 1 ? "" : "[" + std::to_string(j) + "]";
            // Joystick axis 1 is horizontal and the copy below becomes vertical on axis 2. For j =
            // 2 the suffix is "[2]", so "Vertical[2]" reads axis 2 of joystick 2 and no keys.
            AxisDef h{AxisKind::KeysAndJoystick, KeyCode::None, KeyCode::None, KeyCode::None, KeyCode::None, j, 1};
            AxisDef v = h;
            v.joyAxis = 2;
            if (j == 1) {
                h.positive = KeyCode::RightArrow, h.negative = KeyCode::LeftArrow;
                h.altPositive = KeyCode::D, h.altNegative = KeyCode::A;
                v.positive = KeyCode::UpArrow, v.negative = KeyCode::DownArrow;
                v.altPositive = KeyCode::W, v.altNegative = KeyCode::S;
            }
            m["Horizontal" + suffix] = h;
            m["Vertical" + suffix] = v;
            for (int a = 3; a <= 13; ++a) {
                AxisDef d;
                d.joystick = j;
                d.joyAxis = a;
                m["Axis " + std::to_string(a) + suffix] = d;
            }
        }
        m["Mouse X"] = AxisDef{AxisKind::MouseX};
        m["Mouse Y"] = AxisDef{AxisKind::MouseY};
        m["Mouse ScrollWheel"] = AxisDef{AxisKind::Wheel};
        return m;
    }();
    return axes;
}

// The values are joystick button numbers, handed to JoystickButton() by the GetButton family.
const std::map<std::string, int, std::less<>>& Buttons() {
    static const std::map<std::string, int, std::less<>> buttons{{"A", 0}, {"B", 1}, {"X", 2}, {"Y", 3}};
    return buttons;
}

// The bit vectors are indexed by KeyCode value, so a code must be checked against kKeyCodeLimit
// before it is used as an index.
struct State {
    std::shared_ptr<InputSource> source;
    bool hooked = false;
    std::vector<bool> held = std::vector<bool>(kKeyCodeLimit, false);
    std::vector<bool> down = std::vector<bool>(kKeyCodeLimit, false);
    std::vector<bool> up = std::vector<bool>(kKeyCodeLimit, false);
    InputFrame frame;
    Vector2 mouseDelta, lastMouse;
    // False until the first poll, so that the first frame has a zero mouse delta and not a jump
    // from the default position.
    bool haveMouse = false;
};

State& S() { return PerWorld<State>(); }

// After this returns, the source is not null, which Advance() relies on. The source test is
// separate from the hook test because SetSource() may store a null pointer later; the next call
// then makes a scripted source again.
State& Hooked() {
    State& s = S();
    if (!s.hooked) {
        s.hooked = true;
        Application::AddHook(FramePhase::Input, [] { Input::Advance(); });
    }
    if (!s.source) s.source = std::make_shared<ScriptedInput>();
    return s;
}

// Tests the range of codes that stand for a button on any joystick. It depends on KeyCode placing
// those directly before Joystick1Button0.
bool IsAnyJoystickButton(KeyCode code) {
    int c = static_cast<int>(code);
    return c >= static_cast<int>(KeyCode::JoystickButton0) && c < static_cast<int>(KeyCode::Joystick1Button0);
}

// Codes out of range read as false. A code for any joystick also matches when one of the joysticks
// has the bit, so with the down bits a press on joystick 2 counts even while joystick 1 already
// holds that button.
bool Read(const std::vector<bool>& bits, KeyCode code) {
    int c = static_cast<int>(code);
    if (c <= 0 || c >= kKeyCodeLimit) return false;
    if (bits[static_cast<size_t>(c)]) return true;
    if (IsAnyJoystickButton(code)) {
        int button = c - static_cast<int>(KeyCode::JoystickButton0);
        for (int j = 1; j <= kJoysticks; ++j)
            if (bits[static_cast<size_t>(JoystickButton(j, button))]) return true;
    }
    return false;
}

// Opposite keys held together cancel out: 1 - 1 gives 0.
float KeyValue(const State& s, KeyCode positive, KeyCode negative) {
    float v = 0.0f;
    if (positive != KeyCode::None && Read(s.held, positive)) v += 1.0f;
    if (negative != KeyCode::None && Read(s.held, negative)) v -= 1.0f;
    return v;
}

std::optional<KeyCode> NamedKey(std::string_view name) {
    auto code = KeyCodeFromInputName(name);
    if (!code) Debug::LogError("Input Key named: " + std::string(name) + " is unknown");
    return code;
}

std::optional<int> NamedButton(std::string_view name) {
    auto it = Buttons().find(name);
    if (it == Buttons().end()) {
        Debug::LogError("Input Button " + std::string(name) + " is not setup.");
        return std::nullopt;
    }
    return it->second;
}

} // namespace

// Held bits and the last mouse position survive a change of source, so a key stays held until the
// new source reports it released.
void Input::SetSource(std::shared_ptr<InputSource> source) { Hooked().source = std::move(source); }
InputSource* Input::source() { return Hooked().source.get(); }

void Input::Advance() {
    State& s = Hooked();
    std::fill(s.down.begin(), s.down.end(), false);
    std::fill(s.up.begin(), s.up.end(), false);
    // Starting from an empty frame keeps last frame's touches, text and axis values from showing
    // through where the source writes nothing.
    s.frame = InputFrame{};
    s.source->Poll(s.frame);
    for (const KeyEvent& e : s.frame.keyEvents) {
        int c = static_cast<int>(e.code);
        if (c <= 0 || c >= kKeyCodeLimit) continue;
        auto i = static_cast<size_t>(c);
        // Edges are found against the held bit before it is updated. A repeated down event sets
        // nothing, while a press and release in one poll set both down and up and leave held
        // false.
        if (e.down && !s.held[i]) s.down[i] = true;
        if (!e.down && s.held[i]) s.up[i] = true;
        s.held[i] = e.down;
    }
    // The delta must be taken before lastMouse is overwritten.
    s.mouseDelta = s.haveMouse ? s.frame.mousePosition - s.lastMouse : Vector2::zero;
    s.lastMouse = s.frame.mousePosition;
    s.haveMouse = true;
}

bool Input::IsAxisDefined(std::string_view name) {
    // The lookup needs no state; this call is here for its effect of registering the hook and
    // making a source.
    Hooked();
    return Axes().contains(name);
}

std::optional<float> Input::TryGetAxis(std::string_view name) {
    const State& s = Hooked();
    auto it = Axes().find(name);
    if (it == Axes().end()) return std::nullopt;
    // A value set by name in the frame beats keys, stick and mouse and is returned unscaled, but
    // only for a name in the table.
    if (auto set = s.frame.axisValues.find(name); set != s.frame.axisValues.end()) return set->second;
    const AxisDef& d = it->second;
    switch (d.kind) {
    case AxisKind::MouseX:
        // A move of 30 pixels gives 3.0.
        return s.mouseDelta.x * kMouseSensitivity;
    case AxisKind::MouseY:
        return s.mouseDelta.y * kMouseSensitivity;
    case AxisKind::Wheel:
        return s.frame.scroll.y * kMouseSensitivity;
    case AxisKind::KeysAndJoystick:
        break;
    }
    float keys = KeyValue(s, d.positive, d.negative);
    // The second pair counts only when the first gives 0, so right arrow plus D is 1 and not 2.
    if (keys == 0.0f) keys = KeyValue(s, d.altPositive, d.altNegative);
    float stick = 0.0f;
    if (auto j = s.frame.joystickAxes.find({d.joystick, d.joyAxis}); j != s.frame.joystickAxes.end()) stick = j->second;
    // The larger deflection wins, as when a keyboard and a pad drive one axis.
    return std::fabs(keys) >= std::fabs(stick) ? keys : stick;
}

float Input::GetAxis(std::string_view name) {
    auto v = TryGetAxis(name);
    if (!v) {
        Debug::LogError("Input Axis " + std::string(name) + " is not setup.");
        return 0.0f;
    }
    return *v;
}

bool Input::IsButtonDefined(std::string_view name) { return Buttons().contains(name); }

bool Input::GetButton(std::string_view name) {
    auto b = NamedButton(name);
    // The test of b comes first, so an unknown name gives false and is never dereferenced.
    return b && GetKey(JoystickButton(0, *b));
}
bool Input::GetButtonDown(std::string_view name) {
    auto b = NamedButton(name);
    return b && GetKeyDown(JoystickButton(0, *b));
}
bool Input::GetButtonUp(std::string_view name) {
    auto b = NamedButton(name);
    return b && GetKeyUp(JoystickButton(0, *b));
}

bool Input::GetKey(KeyCode code) { return Read(Hooked().held, code); }
bool Input::GetKeyDown(KeyCode code) { return Read(Hooked().down, code); }
bool Input::GetKeyUp(KeyCode code) { return Read(Hooked().up, code); }

bool Input::GetKey(std::string_view name) {
    auto code = NamedKey(name);
    return code && GetKey(*code);
}
bool Input::GetKeyDown(std::string_view name) {
    auto code = NamedKey(name);
    return code && GetKeyDown(*code);
}
bool Input::GetKeyUp(std::string_view name) {
    auto code = NamedKey(name);
    return code && GetKeyUp(*code);
}

// Mouse and joystick buttons share the key code space, so they count here too.
bool Input::anyKey() {
    const State& s = Hooked();
    for (bool b : s.held)
        if (b) return true;
    return false;
}
bool Input::anyKeyDown() {
    const State& s = Hooked();
    for (bool b : s.down)
        if (b) return true;
    return false;
}

Vector3 Input::mousePosition() {
    const Vector2& p = Hooked().frame.mousePosition;
    return {p.x, p.y, 0.0f};
}
Vector2 Input::mouseScrollDelta() { return Hooked().frame.scroll; }
bool Input::mousePresent() { return Hooked().frame.mousePresent; }

int Input::touchCount() { return static_cast<int>(Hooked().frame.touches.size()); }
// The index is a place in this frame's list, which can change from one frame to the next.
Touch Input::GetTouch(int index) {
    const auto& t = Hooked().frame.touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Debug::LogError("Index out of bounds: touch " + std::to_string(index) + " of " + std::to_string(t.size()));
        return {};
    }
    return t[static_cast<size_t>(index)];
}
// The reference points into the frame that Advance() replaces; copy the list to keep it longer.
const std::vector<Touch>& Input::touches() { return Hooked().frame.touches; }

std::vector<std::string> Input::GetJoystickNames() { return Hooked().frame.joystickNames; }
const std::string& Input::inputString() { return Hooked().frame.typed; }

} // namespace engine
