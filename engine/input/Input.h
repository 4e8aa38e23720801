#pragma once
// Keys, mouse, touches, joysticks and named axes and buttons, as seen in the
// current frame. The state is taken from the input source once per frame in
// the input phase, so "down" and "up" hold for exactly the frame after the
// change, everywhere in that frame.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Input {
public:
    // The source polled each frame; a scripted one is made when none is set.
    static void SetSource(std::shared_ptr<InputSource> source);
    static InputSource* source();

    // ---- named axes: "Horizontal", "Vertical", "Mouse X", "Mouse Y",
    // "Mouse ScrollWheel", "Axis 3".."Axis 13", and "<name>[2]".."[4]" for
    // joysticks 2 to 4 (the plain names read joystick 1 and the keyboard).
    static bool IsAxisDefined(std::string_view name);
    // Empty for an undefined axis.
    static std::optional<float> TryGetAxis(std::string_view name);
    // 0 with an error log for an undefined axis. No smoothing is applied, so
    // both read the same value.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }

    // ---- named buttons: "A", "B", "X", "Y" (joystick buttons 0–3 of any joystick)
    static bool IsButtonDefined(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // ---- keys (JoystickButton k reads button k of every joystick)
    static bool GetKey(KeyCode code);
    static bool GetKeyDown(KeyCode code);
    static bool GetKeyUp(KeyCode code);
    // By input name ("left shift", "joystick 1 button 0"); false with an error
    // log for an unknown name.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    // ---- mouse (buttons 0 left, 1 right, 2 middle)
    static bool GetMouseButton(int button) { return GetKey(MouseButton(button)); }
    static bool GetMouseButtonDown(int button) { return GetKeyDown(MouseButton(button)); }
    static bool GetMouseButtonUp(int button) { return GetKeyUp(MouseButton(button)); }
    // Pixels, origin bottom left, z 0.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool mousePresent();

    // ---- touches
    static int touchCount();
    // A default touch with an error log for an index out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static std::vector<std::string> GetJoystickNames();
    // Characters typed this frame; '\b' for backspace, '\n' for return.
    static const std::string& inputString();

    // The input phase's step; the frame loop calls it through its hook.
    static void Advance();
};

} // namespace engine
