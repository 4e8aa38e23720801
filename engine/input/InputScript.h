#pragma once
// A timeline for the scripted input source: at given seconds, keys held or
// let go, named axes, joystick names, joystick axes and joystick buttons, the
// mouse pointer and its buttons, and touches.
// The file is one JSON object read strictly:
//   {"steps": [{"at": 0.5,
//               "keys": {"w": true},
//               "axes": {"Vertical": 1},
//               "joystickNames": ["Xbox Controller", ""],
//               "joystickAxes": [{"joystick": 1, "axis": 2, "value": -1}],
//               "joystickButtons": {"joystick 1 button 0": true},
//               "mouse": {"position": [400, 300], "left": true, "right": false},
//               "touches": [{"finger": 0, "phase": "began", "position": [100, 200]},
//                           {"finger": 0, "phase": "moved", "delta": [-5, 0]},
//                           {"finger": 0, "phase": "ended"}]}]}
// Pixels, origin bottom left. A touch begins at a position, moves to one or by
// a delta, and ends or is cancelled; between steps a held finger is
// stationary. The touches of one step apply in their order before the next
// frame, so a touch that begins and ends in one step still shows its start.
// Steps come in time order; any unknown key, wrong type, unknown key or axis
// name, or malformed text refuses the whole file with the reader's error.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class ScriptedInput;

class InputScript {
public:
    struct JoystickAxis {
        int joystick = 0;
        int axis = 0;
        float value = 0.0f;
    };
    struct TouchEvent {
        int finger = 0;
        TouchPhase phase = TouchPhase::Began; // Began, Moved, Ended or Canceled
        std::optional<Vector2> position;      // Began; Moved to a position
        std::optional<Vector2> delta;         // Moved by a delta
    };
    struct Step {
        float at = 0.0f;
        std::map<KeyCode, bool> keys; // keys and joystick buttons
        std::map<std::string, float, std::less<>> axes;
        std::optional<std::vector<std::string>> joystickNames;
        std::vector<JoystickAxis> joystickAxes;
        std::optional<Vector2> mousePosition;
        std::vector<TouchEvent> touches;
    };

    std::vector<Step> steps;

    // Nothing and the error text on failure.
    static std::optional<InputScript> Read(std::string_view text, std::string& error);
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

    // From now on, before each frame's input poll, applies the steps whose
    // time has come to the world's scripted source (one is installed when the
    // source is not scripted).
    static void Play(InputScript script);
    // The steps due at that time not applied yet; for the frame hook and tests.
    void ApplyUntil(ScriptedInput& input, double seconds);

private:
    void ApplyTouch(ScriptedInput& input, const TouchEvent& touch);
    size_t next_ = 0;
    std::map<int, Vector2> fingers_; // where each scripted finger is, for deltas
};

} // namespace engine
