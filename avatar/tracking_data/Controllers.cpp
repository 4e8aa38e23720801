/*
 * Keeps the per-world controller records and turns their input levels into button events. Within a
 * frame the inputs are cleared, filled by sources, then compared by Update with the state it saw
 * last time; EndFrame allows the next clear. Update has to run after the sources have written,
 * since a held button still at its cleared value would raise a false up event.
 */
#include "avatar/tracking_data/Controllers.h"

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/PerWorld.h"

namespace Kardel {

namespace {

struct ControllerTable {
    // Set by the first GetController call, even a refused one; until then the per-controller
    // passes return at once.
    bool made = false;
    std::array<std::shared_ptr<Controller>, Controllers::maxControllers> controllers{};
};

ControllerTable& Table() { return engine::PerWorld<ControllerTable>(); }

template <class F>
void ForEachController(F&& f) {
    auto& t = Table();
    if (!t.made) return;
    for (auto& c : t.controllers)
        if (c) f(*c);
}

// One down or up edge of a button flag.
void Edge(ControllerSide& side, bool now, bool& last, ControllerSide::Button button) {
    if (now && !last)
        side.OnButtonDownEvent.Invoke(button);
    else if (!now && last)
        side.OnButtonUpEvent.Invoke(button);
    // Stored after the event, so a listener reading the last-state field still sees the previous
    // value.
    last = now;
}

} // namespace

void ControllerSide::Clear() {
    stickButton = false;
    stickTouch = false;
    buttons.fill(false);
    option = false;
    stickHorizontal = 0.0f;
    stickVertical = 0.0f;
    trigger1 = 0.0f;
    trigger2 = 0.0f;
}

bool ControllerSide::GetButton(Button buttonID) const {
    switch (buttonID) {
    case Button::ButtonOne:
    case Button::ButtonTwo:
    case Button::ButtonThree:
    case Button::ButtonFour:
        // The first four enum values double as indices into buttons; Update casts the index back
        // the same way.
        return buttons[static_cast<size_t>(buttonID)];
    case Button::Bumper:
        // Polling uses the single 0.9 threshold, so at 0.5 after a full pull this is false
        // although no up event has been raised yet.
        return trigger1 > 0.9f;
    case Button::Trigger:
        return trigger2 > 0.9f;
    case Button::StickButton:
        return stickButton;
    case Button::StickTouch:
        return stickTouch;
    case Button::Option:
        return option;
    default:
        return false;
    }
}

void ControllerSide::Update() {
    for (size_t i = 0; i < 4; ++i) Edge(*this, buttons[i], lastButtons[i], static_cast<Button>(i));
    // Down above 0.9 and up below 0.1: the gap keeps a trigger hovering near one threshold from
    // raising repeated events. A pull of 0.95, 0.5, 0.05 gives one down and one up.
    if (trigger1 > 0.9f && !lastBumper) {
        OnButtonDownEvent.Invoke(Button::Bumper);
        lastBumper = true;
    } else if (trigger1 < 0.1f && lastBumper) {
        OnButtonUpEvent.Invoke(Button::Bumper);
        lastBumper = false;
    }
    if (trigger2 > 0.9f && !lastTrigger) {
        OnButtonDownEvent.Invoke(Button::Trigger);
        lastTrigger = true;
    } else if (trigger2 < 0.1f && lastTrigger) {
        OnButtonUpEvent.Invoke(Button::Trigger);
        lastTrigger = false;
    }
    Edge(*this, stickButton, lastStickButton, Button::StickButton);
    Edge(*this, option, lastOption, Button::Option);
}

void Controller::Clear() {
    // Several callers clear in the same frame; without this guard a later one would wipe input
    // already added.
    if (cleared) return;
    cleared = true;
    left.Clear();
    right.Clear();
}

void Controller::Update() {
    left.Update();
    right.Update();
}

bool Controller::GetButton(Side side, Button buttonID) const {
    if (side == Side::Right) return right.GetButton(buttonID);
    if (side == Side::Left) return left.GetButton(buttonID);
    return false;
}

Controller* Controllers::GetController(int controllerID) {
    auto& t = Table();
    t.made = true;
    if (controllerID < 0 || controllerID >= maxControllers) {
        engine::Debug::LogError("No controller " + std::to_string(controllerID) + ": controllers are 0 to " +
                                std::to_string(maxControllers - 1));
        return nullptr;
    }
    auto& slot = t.controllers[static_cast<size_t>(controllerID)];
    // Made once and then kept, which is what lets callers hold the raw pointer.
    if (!slot) slot = std::make_shared<Controller>();
    return slot.get();
}

bool Controllers::exists() { return Table().made; }

void Controllers::Clear() {
    ForEachController([](Controller& c) { c.Clear(); });
}

void Controllers::EndFrame() {
    ForEachController([](Controller& c) { c.EndFrame(); });
}

void Controllers::Update() {
    ForEachController([](Controller& c) { c.Update(); });
}

} // namespace Kardel
