#pragma once
// Where input comes from: a window's keyboard and mouse, or a script in tests.
// Once per frame, in the input phase, Input polls its source for what happened
// since the last poll.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

struct KeyEvent {
    KeyCode code = KeyCode::None;
    bool down = false;
};

struct InputFrame {
    std::vector<KeyEvent> keyEvents; // in the order they happened
    Vector2 mousePosition;           // pixels, origin bottom left
    Vector2 scroll;                  // wheel steps since the last poll
    bool mousePresent = true;
    std::vector<Touch> touches;
    std::vector<std::string> joystickNames;               // empty entries for free slots
    std::map<std::pair<int, int>, float> joystickAxes;    // (joystick 1–4, axis 1–28) → −1..1
    std::map<std::string, float, std::less<>> axisValues; // axes set directly, by name
    std::string typed;                                    // characters typed since the last poll
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Fills `frame`; it arrives cleared.
    virtual void Poll(InputFrame& frame) = 0;
};

} // namespace engine
