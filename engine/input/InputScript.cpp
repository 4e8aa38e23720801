#include "engine/input/InputScript.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

namespace {

using nlohmann::json;

struct Refused {
    std::string text;
};

const json& Field(const json& step, std::string_view key, json::value_t type, std::string_view what) {
    const json& v = step.at(std::string(key));
    if (v.type() != type) throw Refused{std::string(key) + " must be " + std::string(what)};
    return v;
}

void ReadKeys(const json& object, std::map<KeyCode, bool>& keys, bool joystick) {
    if (!object.is_object()) throw Refused{joystick ? "joystickButtons must be an object" : "keys must be an object"};
    for (const auto& [name, held] : object.items()) {
        std::optional<KeyCode> code = KeyCodeFromInputName(name);
        const bool isJoystick = code && static_cast<int>(*code) >= static_cast<int>(KeyCode::JoystickButton0);
        if (!code || isJoystick != joystick)
            throw Refused{"unknown " + std::string(joystick ? "joystick button" : "key") + " \"" + name + "\""};
        if (!held.is_boolean()) throw Refused{"\"" + name + "\" must be true or false"};
        keys[*code] = held.get<bool>();
    }
}

InputScript::Step ReadStep(const json& s, float previous) {
    if (!s.is_object()) throw Refused{"a step must be an object"};
    InputScript::Step step;
    for (const auto& [key, value] : s.items()) {
        if (key == "at") {
            if (!value.is_number()) throw Refused{"at must be a number of seconds"};
            step.at = value.get<float>();
            if (step.at < 0.0f || step.at < previous) throw Refused{"steps must come in time order from 0"};
        } else if (key == "keys") {
            ReadKeys(value, step.keys, false);
        } else if (key == "joystickButtons") {
            ReadKeys(value, step.keys, true);
        } else if (key == "axes") {
            if (!value.is_object()) throw Refused{"axes must be an object"};
            for (const auto& [name, v] : value.items()) {
                if (!Input::IsAxisDefined(name)) throw Refused{"unknown axis \"" + name + "\""};
                if (!v.is_number()) throw Refused{"axis \"" + name + "\" must be a number"};
                step.axes[name] = v.get<float>();
            }
        } else if (key == "joystickNames") {
            if (!value.is_array()) throw Refused{"joystickNames must be a list of names"};
            std::vector<std::string> names;
            for (const json& n : value) {
                if (!n.is_string()) throw Refused{"joystickNames must be a list of names"};
                names.push_back(n.get<std::string>());
            }
            step.joystickNames = std::move(names);
        } else if (key == "joystickAxes") {
            if (!value.is_array()) throw Refused{"joystickAxes must be a list"};
            for (const json& a : value) {
                if (!a.is_object() || a.size() != 3 || !a.contains("joystick") || !a.contains("axis") ||
                    !a.contains("value"))
                    throw Refused{"a joystick axis needs exactly joystick, axis and value"};
                InputScript::JoystickAxis axis;
                const json& j = Field(a, "joystick", json::value_t::number_unsigned, "a joystick number 1 to 4");
                const json& n = Field(a, "axis", json::value_t::number_unsigned, "an axis number 1 to 28");
                if (!a.at("value").is_number()) throw Refused{"value must be a number"};
                axis.joystick = j.get<int>();
                axis.axis = n.get<int>();
                axis.value = a.at("value").get<float>();
                if (axis.joystick < 1 || axis.joystick > 4) throw Refused{"joystick must be 1 to 4"};
                if (axis.axis < 1 || axis.axis > 28) throw Refused{"axis must be 1 to 28"};
                step.joystickAxes.push_back(axis);
            }
        } else {
            throw Refused{"unknown key \"" + key + "\" in a step"};
        }
    }
    if (!s.contains("at")) throw Refused{"a step needs at"};
    return step;
}

} // namespace

std::optional<InputScript> InputScript::Read(std::string_view text, std::string& error) {
    try {
        const json doc = json::parse(text);
        if (!doc.is_object() || doc.size() != 1 || !doc.contains("steps") || !doc.at("steps").is_array())
            throw Refused{"the script must be an object with only a list of steps"};
        InputScript script;
        float previous = 0.0f;
        for (const json& s : doc.at("steps")) {
            script.steps.push_back(ReadStep(s, previous));
            previous = script.steps.back().at;
        }
        error.clear();
        return script;
    } catch (const json::exception& e) {
        error = e.what();
    } catch (const Refused& r) {
        error = r.text;
    }
    return std::nullopt;
}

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

void InputScript::ApplyUntil(ScriptedInput& input, double seconds) {
    while (next_ < steps.size() && steps[next_].at <= seconds) {
        const Step& s = steps[next_++];
        for (const auto& [code, held] : s.keys) input.SetKey(code, held);
        for (const auto& [name, value] : s.axes) input.SetAxis(name, value);
        if (s.joystickNames) input.SetJoystickNames(*s.joystickNames);
        for (const JoystickAxis& a : s.joystickAxes) input.SetJoystickAxis(a.joystick, a.axis, a.value);
    }
}

void InputScript::Play(InputScript timeline) {
    auto script = std::make_shared<InputScript>(std::move(timeline));
    // Before the frame's poll; the time is that of the frame about to run.
    Application::AddHook(FramePhase::PreFrame, [script] {
        auto* scripted = dynamic_cast<ScriptedInput*>(Input::source());
        script->ApplyUntil(scripted ? *scripted : ScriptedInput::Install(), Time::timeAsDouble());
    });
}

} // namespace engine
