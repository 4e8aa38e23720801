#pragma once
// A timeline for the scripted input source: at given seconds, keys held or
// let go, named axes, joystick names, joystick axes and joystick buttons.
// The file is one JSON object read strictly:
//   {"steps": [{"at": 0.5,
//               "keys": {"w": true},
//               "axes": {"Vertical": 1},
//               "joystickNames": ["Xbox Controller", ""],
//               "joystickAxes": [{"joystick": 1, "axis": 2, "value": -1}],
//               "joystickButtons": {"joystick 1 button 0": true}}]}
// Steps come in time order; any unknown key, wrong type, unknown key or axis
// name, or malformed text refuses the whole file with the reader's error.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

class ScriptedInput;

class InputScript {
public:
    struct JoystickAxis {
        int joystick = 0;
        int axis = 0;
        float value = 0.0f;
    };
    struct Step {
        float at = 0.0f;
        std::map<KeyCode, bool> keys; // keys and joystick buttons
        std::map<std::string, float, std::less<>> axes;
        std::optional<std::vector<std::string>> joystickNames;
        std::vector<JoystickAxis> joystickAxes;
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
    size_t next_ = 0;
};

} // namespace engine
