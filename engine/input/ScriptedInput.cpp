/*
 * Gathers input set by calls between frames and hands it over as one frame when polled. Key
 * events, scroll steps and typed text are delivered once and then emptied, while mouse position,
 * axes and joystick state stay until changed. Touches are kept per finger, and Poll derives each
 * phase by comparing the finger with what the previous poll reported.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

ScriptedInput& ScriptedInput::Install() {
    auto source = std::make_shared<ScriptedInput>();
    // Taken before the move, which leaves the pointer empty. The reference owns nothing and is
    // valid only while the source is alive.
    ScriptedInput& ref = *source;
    Input::SetSource(std::move(source));
    return ref;
}

void ScriptedInput::SetKey(KeyCode code, bool held) {
    int c = static_cast<int>(code);
    if (c <= 0 || c >= kKeyCodeLimit) {
        Debug::LogError("ScriptedInput: no key code " + std::to_string(c));
        return;
    }
    // Only a change becomes an event, so holding a held key again adds no second down edge.
    if (held_[static_cast<size_t>(c)] == held) return;
    held_[static_cast<size_t>(c)] = held;
    events_.push_back({code, held});
}

bool ScriptedInput::SetKey(std::string_view inputName, bool held) {
    auto code = KeyCodeFromInputName(inputName);
    if (!code) {
        Debug::LogError("Input Key named: " + std::string(inputName) + " is unknown");
        return false;
    }
    SetKey(*code, held);
    return true;
}

void ScriptedInput::Tap(KeyCode code) {
    SetKey(code, true);
    SetKey(code, false);
}

void ScriptedInput::Scroll(const Vector2& steps) {
    scroll_.x += steps.x;
    scroll_.y += steps.y;
}

bool ScriptedInput::SetAxis(std::string_view name, float value) {
    if (!Input::IsAxisDefined(name)) {
        Debug::LogError("Input Axis " + std::string(name) + " is not setup.");
        return false;
    }
    axes_[std::string(name)] = value;
    return true;
}

void ScriptedInput::ClearAxis(std::string_view name) {
    if (auto it = axes_.find(name); it != axes_.end()) axes_.erase(it);
}

void ScriptedInput::SetJoystickAxis(int joystick, int axis, float value) { joystickAxes_[{joystick, axis}] = value; }

void ScriptedInput::BeginTouch(int fingerId, const Vector2& position) {
    // Beginning with an id already in use replaces that finger, which then starts again at Began.
    Finger f;
    f.position = f.reported = position;
    fingers_[fingerId] = f;
}

void ScriptedInput::MoveTouch(int fingerId, const Vector2& position) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) it->second.position = position;
}
void ScriptedInput::EndTouch(int fingerId) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) it->second.ended = true;
}
void ScriptedInput::CancelTouch(int fingerId) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) it->second.canceled = true;
}

void ScriptedInput::Poll(InputFrame& frame) {
    frame.keyEvents = std::move(events_);
    events_.clear();
    frame.mousePosition = mousePosition_;
    frame.scroll = scroll_;
    scroll_ = Vector2::zero;
    frame.mousePresent = mousePresent_;
    frame.axisValues = axes_;
    frame.joystickAxes = joystickAxes_;
    frame.joystickNames = joystickNames_;
    frame.typed = std::move(typed_);
    typed_.clear();
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& f = it->second;
        Touch t;
        t.fingerId = it->first;
        t.position = f.position;
        t.deltaTime = Time::unscaledDeltaTime();
        // The first report is Began at the latest position, even if the finger has moved since
        // BeginTouch.
        if (!f.reportedOnce) {
            t.phase = TouchPhase::Began;
        } else {
            t.deltaPosition = f.position - f.reported;
            bool moved = t.deltaPosition.x != 0.0f || t.deltaPosition.y != 0.0f;
            t.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        // A touch that began and ended between two frames still shows its start.
        if (f.reportedOnce && f.canceled)
            t.phase = TouchPhase::Canceled;
        else if (f.reportedOnce && f.ended)
            t.phase = TouchPhase::Ended;
        // Updated after the phase is chosen: a finger begun and ended before one poll shows Began
        // now, stays in the map, and shows Ended at the next poll.
        f.reported = f.position;
        f.reportedOnce = true;
        frame.touches.push_back(t);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            it = fingers_.erase(it);
        else
            ++it;
    }
}

} // namespace engine
