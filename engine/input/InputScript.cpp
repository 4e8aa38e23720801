/*
 * Reads a JSON timeline of input steps and replays it into a scripted input source as time passes.
 * Read() validates the whole text before anything is played: its helpers throw at the first
 * problem, and Read() turns that into the caller's error text. Play() hands the script to a hook
 * that runs ahead of the input poll and calls ApplyUntil() with the current time. ApplyUntil()
 * keeps its place in the list and ApplyTouch() remembers finger positions, so one script object
 * plays forward once and holds state between frames.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/JsonRecord.h"

namespace engine {

namespace {

using nlohmann::json;

// Thrown by the reading helpers and caught in Read(), so it does not leave this code. It is not
// derived from std::exception and needs its own catch.
struct Refused {
    std::string text;
};

// The type must match exactly: asked for number_unsigned, both -1 and 1.0 are refused. A missing
// key makes at() throw a json exception, which Read() also catches.
const json& Field(const json& step, std::string_view key, json::value_t type, std::string_view what) {
    const json& v = step.at(std::string(key));
    if (v.type() != type) throw Refused{std::string(key) + " must be " + std::string(what)};
    return v;
}

// A number that a float holds (so never infinite or NaN), within ±limit.
float FiniteNumber(const json& v, const std::string& what, double limit = FLT_MAX) {
    if (!v.is_number()) throw Refused{what + " must be a number"};
    const double d = v.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused as well. The
    // test is made on the double, before the cast: 1e39 is a valid double but more than a float
    // can hold.
    if (!(std::fabs(d) <= limit)) throw Refused{what + " is out of range (" + v.dump() + ")"};
    return static_cast<float>(d);
}

// A whole number from `min` to `max`.
int WholeNumber(const json& v, const std::string& what, int min, int max) {
    // A number written as 1.0 is a float to the JSON library and is refused, even though its value
    // is whole.
    const bool whole = v.is_number_integer();
    // An unsigned value above INT32_MAX is replaced by INT64_MAX, which is sure to fail the n >
    // max test. Converted directly, 18446744073709551615 would become -1.
    const long long n = whole && v.is_number_unsigned() && v.get<unsigned long long>() > INT32_MAX ? INT64_MAX
                        : whole                                                                    ? v.get<long long>()
                                                                                                   : 0;
    // Here the text passed in is the whole message, while FiniteNumber() takes only the name of
    // the value and adds the rest.
    if (!whole || n < min || n > max) throw Refused{what};
    return static_cast<int>(n);
}

// Serves both "keys" and "joystickButtons"; the flag says which kind of name is accepted.
// "joystick 1 button 0" under "keys" is refused as an unknown key, although the name itself is
// valid.
void ReadKeys(const json& object, std::map<KeyCode, bool>& keys, bool joystick) {
    if (!object.is_object()) throw Refused{joystick ? "joystickButtons must be an object" : "keys must be an object"};
    for (const auto& [name, held] : object.items()) {
        std::optional<KeyCode> code = KeyCodeFromInputName(name);
        // Relies on KeyCode having its joystick buttons from JoystickButton0 upward, with no other
        // kind of key after them.
        const bool isJoystick = code && static_cast<int>(*code) >= static_cast<int>(KeyCode::JoystickButton0);
        if (!code || isJoystick != joystick)
            throw Refused{"unknown " + std::string(joystick ? "joystick button" : "key") + " \"" + name + "\""};
        if (!held.is_boolean()) throw Refused{"\"" + name + "\" must be true or false"};
        keys[*code] = held.get<bool>();
    }
}

// Far past any screen: a position or delta beyond it is a broken script.
constexpr double kMaxPixels = 1e6;

// The shape is checked first, so a wrong count or type gets the [x, y] message and a number that
// is too large gets the range message.
Vector2 ReadPixels(const json& v, std::string_view what) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw Refused{std::string(what) + " must be [x, y] in pixels"};
    const std::string name(what);
    return {FiniteNumber(v[0], name, kMaxPixels), FiniteNumber(v[1], name, kMaxPixels)};
}

// Mouse buttons are stored in step.keys under their MouseButton() codes, so ApplyUntil() plays
// them the same way as keys. The position stays unset when the script leaves it out, and the
// pointer is then not moved.
void ReadMouse(const json& m, InputScript::Step& step) {
    if (!m.is_object()) throw Refused{"mouse must be an object"};
    static constexpr std::pair<const char*, int> kButtons[] = {{"left", 0}, {"right", 1}, {"middle", 2}};
    for (const auto& [key, value] : m.items()) {
        if (key == "position") {
            step.mousePosition = ReadPixels(value, "the mouse position");
            continue;
        }
        const std::string& name = key; // clang 14 cannot capture a structured binding
        const auto* button =
            std::find_if(std::begin(kButtons), std::end(kButtons), [&](const auto& b) { return name == b.first; });
        if (button == std::end(kButtons)) throw Refused{"unknown key \"" + key + "\" in mouse"};
        if (!value.is_boolean()) throw Refused{"mouse " + key + " must be true or false"};
        step.keys[MouseButton(button->second)] = value.get<bool>();
    }
}

// Finger and phase are read before the other members because the phase decides which of position
// and delta are allowed.
InputScript::TouchEvent ReadTouch(const json& t) {
    if (!t.is_object() || !t.contains("finger") || !t.contains("phase"))
        throw Refused{"a touch needs finger and phase"};
    InputScript::TouchEvent touch;
    touch.finger = WholeNumber(t.at("finger"), "finger must be a number from 0 to 255", 0, 255);
    const json& phase = t.at("phase");
    // A phase that is not a string ends in the same refusal as an unknown word.
    const std::string name = phase.is_string() ? phase.get<std::string>() : std::string();
    if (name == "began")
        touch.phase = TouchPhase::Began;
    else if (name == "moved")
        touch.phase = TouchPhase::Moved;
    else if (name == "ended")
        touch.phase = TouchPhase::Ended;
    else if (name == "canceled")
        touch.phase = TouchPhase::Canceled;
    else
        throw Refused{"phase must be began, moved, ended or canceled"};
    for (const auto& [key, value] : t.items()) {
        if (key == "finger" || key == "phase") continue;
        if (key == "position")
            touch.position = ReadPixels(value, "a touch position");
        else if (key == "delta")
            touch.delta = ReadPixels(value, "a touch delta");
        else
            throw Refused{"unknown key \"" + key + "\" in a touch"};
    }
    // For a moved touch the != means exactly one of the two: with both given, true != true is
    // false and the touch is refused. ApplyTouch() dereferences these optionals without a test and
    // depends on this check.
    const bool ok = touch.phase == TouchPhase::Began   ? touch.position && !touch.delta
                    : touch.phase == TouchPhase::Moved ? touch.position.has_value() != touch.delta.has_value()
                                                       : !touch.position && !touch.delta;
    if (!ok)
        throw Refused{"a began touch needs a position, a moved one a position or a delta, "
                      "an ended or canceled one neither"};
    return touch;
}

// The previous step's time is the lower bound for this one. Equal times are allowed: after a step
// at 0.5 another at 0.5 is accepted, but one at 0.4 is refused.
InputScript::Step ReadStep(const json& s, float previous) {
    if (!s.is_object()) throw Refused{"a step must be an object"};
    InputScript::Step step;
    for (const auto& [key, value] : s.items()) {
        if (key == "at") {
            if (!value.is_number()) throw Refused{"at must be a number of seconds"};
            step.at = FiniteNumber(value, "at");
            if (step.at < 0.0f || step.at < previous) throw Refused{"steps must come in time order from 0"};
        } else if (key == "keys") {
            ReadKeys(value, step.keys, false);
        } else if (key == "joystickButtons") {
            ReadKeys(value, step.keys, true);
        } else if (key == "axes") {
            if (!value.is_object()) throw Refused{"axes must be an object"};
            for (const auto& [name, v] : value.items()) {
                // Checking here reports a misspelt axis when the script is read and not in the
                // middle of play. The call also sets up the input hook and source of the current
                // world.
                if (!Input::IsAxisDefined(name)) throw Refused{"unknown axis \"" + name + "\""};
                step.axes[name] = FiniteNumber(v, "axis \"" + name + "\"");
            }
        } else if (key == "joystickNames") {
            if (!value.is_array()) throw Refused{"joystickNames must be a list of names"};
            std::vector<std::string> names;
            for (const json& n : value) {
                if (!n.is_string()) throw Refused{"joystickNames must be a list of names"};
                names.push_back(n.get<std::string>());
            }
            // An empty list differs from an absent one: it is applied and replaces the names,
            // while an absent one leaves them as they are.
            step.joystickNames = std::move(names);
        } else if (key == "joystickAxes") {
            if (!value.is_array()) throw Refused{"joystickAxes must be a list"};
            for (const json& a : value) {
                if (!a.is_object() || a.size() != 3 || !a.contains("joystick") || !a.contains("axis") ||
                    !a.contains("value"))
                    throw Refused{"a joystick axis needs exactly joystick, axis and value"};
                InputScript::JoystickAxis axis;
                // These two calls are made for their type check alone. A joystick of 1.5 is
                // refused here, while 5 passes and is refused by the range check below.
                Field(a, "joystick", json::value_t::number_unsigned, "a joystick number 1 to 4");
                Field(a, "axis", json::value_t::number_unsigned, "an axis number 1 to 28");
                axis.joystick = WholeNumber(a.at("joystick"), "joystick must be 1 to 4", 1, 4);
                axis.axis = WholeNumber(a.at("axis"), "axis must be 1 to 28", 1, 28);
                axis.value = FiniteNumber(a.at("value"), "value");
                step.joystickAxes.push_back(axis);
            }
        } else if (key == "mouse") {
            ReadMouse(value, step);
        } else if (key == "touches") {
            if (!value.is_array()) throw Refused{"touches must be a list"};
            for (const json& t : value) step.touches.push_back(ReadTouch(t));
        } else {
            throw Refused{"unknown key \"" + key + "\" in a step"};
        }
    }
    // Without this test a step lacking "at" would keep the default time 0 and could break the time
    // order.
    if (!s.contains("at")) throw Refused{"a step needs at"};
    return step;
}

} // namespace

std::optional<InputScript> InputScript::Read(std::string_view text, std::string& error) {
    try {
        // The strict reader: duplicate keys and nesting past its limit refused.
        std::optional<json> parsed = JsonRecord::Parse(text, &error);
        // Parse() was given the error string, so none is written here.
        if (!parsed) return std::nullopt;
        const json& doc = *parsed;
        if (!doc.is_object() || doc.size() != 1 || !doc.contains("steps") || !doc.at("steps").is_array())
            throw Refused{"the script must be an object with only a list of steps"};
        InputScript script;
        float previous = 0.0f;
        for (const json& s : doc.at("steps")) {
            script.steps.push_back(ReadStep(s, previous));
            // Carries the time forward for the order check in the next ReadStep().
            previous = script.steps.back().at;
        }
        // Leaves no text from an earlier failed read beside a good result.
        error.clear();
        return script;
    } catch (const json::exception& e) {
        error = e.what();
    } catch (const Refused& r) {
        error = r.text;
    }
    return std::nullopt;
}

// Binary mode passes the bytes on without newline translation. An empty file is not a read failure
// here: Read() gets an empty text and decides.
std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Read(text.str(), error);
}

// Stops at the first step not yet due, so steps must be in time order, also when filled in by
// hand. With steps at 0.1, 0.2 and 0.5, a call with 0.25 applies two and leaves next_ at 2; the
// same call again does nothing. A long frame thus catches up on several steps at once, and a time
// that goes back replays nothing.
void InputScript::ApplyUntil(ScriptedInput& input, double seconds) {
    while (next_ < steps.size() && steps[next_].at <= seconds) {
        const Step& s = steps[next_++];
        for (const auto& [code, held] : s.keys) input.SetKey(code, held);
        for (const auto& [name, value] : s.axes) input.SetAxis(name, value);
        if (s.joystickNames) input.SetJoystickNames(*s.joystickNames);
        for (const JoystickAxis& a : s.joystickAxes) input.SetJoystickAxis(a.joystick, a.axis, a.value);
        if (s.mousePosition) input.SetMousePosition(*s.mousePosition);
        for (const TouchEvent& t : s.touches) ApplyTouch(input, t);
    }
}

// MoveTouch() is given a full position, so moves by delta are added to the one remembered in
// fingers_.
void InputScript::ApplyTouch(ScriptedInput& input, const TouchEvent& t) {
    switch (t.phase) {
    case TouchPhase::Began:
        fingers_[t.finger] = *t.position;
        input.BeginTouch(t.finger, *t.position);
        break;
    case TouchPhase::Moved: {
        // A reference, so the new position is stored for the next delta: a touch begun at [100,
        // 200] and moved twice by [-5, 0] goes to [95, 200] and then [90, 200].
        Vector2& at = fingers_[t.finger];
        at = t.position ? *t.position : at + *t.delta;
        input.MoveTouch(t.finger, at);
        break;
    }
    case TouchPhase::Ended:
        fingers_.erase(t.finger);
        input.EndTouch(t.finger);
        break;
    // ReadTouch() produces four phases, so for a script that was read this is Canceled.
    default:
        fingers_.erase(t.finger);
        input.CancelTouch(t.finger);
        break;
    }
}

// Step times are compared with Time::timeAsDouble() itself and not with the moment of this call,
// so steps whose time has already passed are applied together when the hook next runs.
void InputScript::Play(InputScript timeline) {
    // Shared ownership keeps the script alive as long as the hook, and copies of the hook share
    // one next_ and one set of finger positions.
    auto script = std::make_shared<InputScript>(std::move(timeline));
    // Before the frame's poll; the time is that of the frame about to run.
    Application::AddHook(FramePhase::PreFrame, [script] {
        // The source is looked up anew on each run, so replacing it during play leaves no stale
        // pointer. The cast gives null for a source of another type, and Install() then supplies
        // the scripted one.
        auto* scripted = dynamic_cast<ScriptedInput*>(Input::source());
        script->ApplyUntil(scripted ? *scripted : ScriptedInput::Install(), Time::timeAsDouble());
    });
}

} // namespace engine
