#pragma once
// The shared controller table: up to four hand-held controllers, each with a
// left and a right side; controller 0 is the local user's. Sources add into
// it during a frame and readers take what it holds. Frame contract: every
// avatar and pawn calls Controllers::Clear first in its per-frame step (only
// the first call in a frame clears) and Controllers::EndFrame in its step
// after animation, which re-arms the clearing. The table lives per world;
// an entry, once made, is never replaced, so references to a controller and
// its sides stay valid for the world's life.
#include <array>
#include <memory>

#include "engine/core/Event.h"

namespace Kardel {

namespace detail {
// Controller::Button: the values are not contiguous.
enum class ControllerButton {
    ButtonOne = 0,
    ButtonTwo = 1,
    ButtonThree = 2,
    ButtonFour = 3,
    Bumper = 10,
    BumperTouch = 11,
    Trigger = 12,
    TriggerTouch = 13,
    StickButton = 14,
    StickTouch = 15,
    Option = 30,
    None = 9999,
};
} // namespace detail

class ControllerSide {
public:
    using Button = detail::ControllerButton;
    using OnButtonDown = engine::Event<Button>;
    using OnButtonUp = engine::Event<Button>;

    float stickHorizontal = 0.0f; // -1..1
    float stickVertical = 0.0f;   // -1..1
    bool stickButton = false;
    bool stickTouch = false;
    std::array<bool, 4> buttons{};
    // -1..1: 0..1 is the pull, -1 while a finger-sensing trigger is not touched.
    float trigger1 = 0.0f; // button name Bumper
    float trigger2 = 0.0f; // button name Trigger
    bool option = false;
    OnButtonDown OnButtonDownEvent;
    OnButtonUp OnButtonUpEvent;
    // The inputs as the last event step saw them.
    std::array<bool, 4> lastButtons{};
    bool lastBumper = false;
    bool lastTrigger = false;
    bool lastStickButton = false;
    bool lastOption = false;

    // The inputs back to rest; the last-state fields are kept.
    void Clear();
    bool GetButton(Button buttonID) const;
    // Raises the down and up events of the changes since the last step.
    void Update();
};

// The shared record of one controller.
class Controller {
public:
    enum class Side { Left = 0, Right = 1 };
    using Button = detail::ControllerButton;

    ControllerSide left;
    ControllerSide right;
    // Set once cleared in the current frame.
    bool cleared = false;

    // Clears both sides once until EndFrame.
    void Clear();
    void EndFrame() { cleared = false; }
    void Update();
    // False for any side but Left and Right.
    bool GetButton(Side side, Button buttonID) const;
};

class Controllers {
public:
    static constexpr int maxControllers = 4;

    // 0..3, made on first request. Any other number is refused with an
    // error log and gives null (the table is still made).
    static Controller* GetController(int controllerID);
    // Whether the table has been made.
    static bool exists();
    // In number order, each existing controller at most once until EndFrame.
    static void Clear();
    static void EndFrame();
    static void Update();
};

} // namespace Kardel
