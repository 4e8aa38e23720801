#pragma once
// Input set by a script: tests (and the application without a window) set
// state, step a frame, and read what went down or up in that frame.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInput final : public InputSource {
public:
    // A fresh scripted source, made Input's source for this world.
    static ScriptedInput& Install();

    void Poll(InputFrame& frame) override;

    void SetKey(KeyCode code, bool held);
    // False (with a log) for an unknown key name.
    bool SetKey(std::string_view inputName, bool held);
    // Down and up before the next frame: both edges show in that frame.
    void Tap(KeyCode code);
    void SetMouseButton(int button, bool held) { SetKey(MouseButton(button), held); }
    void SetMousePosition(const Vector2& pixels) { mousePosition_ = pixels; }
    void Scroll(const Vector2& steps);
    void SetMousePresent(bool present) { mousePresent_ = present; }

    // False (with a log) when Input defines no axis of that name.
    bool SetAxis(std::string_view name, float value);
    void ClearAxis(std::string_view name);
    void SetJoystickAxis(int joystick, int axis, float value);
    void SetJoystickNames(std::vector<std::string> names) { joystickNames_ = std::move(names); }

    // Touch phases follow from the calls between two frames: began, moved or
    // stationary, then ended or cancelled for one frame.
    void BeginTouch(int fingerId, const Vector2& position);
    void MoveTouch(int fingerId, const Vector2& position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);

    void Type(std::string_view text) { typed_ += text; }

private:
    struct Finger {
        Vector2 position, reported;
        bool reportedOnce = false;
        bool ended = false, canceled = false;
    };
    std::vector<KeyEvent> events_;
    std::vector<bool> held_ = std::vector<bool>(kKeyCodeLimit, false);
    Vector2 mousePosition_, scroll_;
    bool mousePresent_ = true;
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::pair<int, int>, float> joystickAxes_;
    std::vector<std::string> joystickNames_;
    std::map<int, Finger> fingers_;
    std::string typed_;
};

} // namespace engine
