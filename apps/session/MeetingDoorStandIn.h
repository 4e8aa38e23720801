#pragma once
// Stands in for an attendee going to a meeting from the lobby: walks up to the
// door of the meeting panel's first meeting (its touch opens the panel), then
// clicks that meeting's button on the panel with the scripted mouse, as a
// person picks the first entry of the list. It finds the panel and its buttons
// by their object names, as a person finds them by sight.
#include <string>

namespace engine {
class GameObject;
class ScriptedInput;
} // namespace engine

class MeetingDoorStandIn {
public:
    // The first entry of the meeting panel's list.
    static constexpr const char* kFirstMeeting = "Meeting0Button";
    // How far in front of the door the attendee stops, metres.
    static constexpr float kStopBefore = 0.6f;
    // Frames it waits for the panel to open once at the door.
    static constexpr int kPanelFrames = 120;

    // One step per frame once the attendee stands in the lobby; true once it has
    // chosen (or given up, logged).
    bool Frame();

private:
    enum class Step { WalkToDoor, AwaitPanel, Click, Done };
    engine::GameObject* FirstMeetingButton() const;
    void Finish(const std::string& why);

    Step mStep = Step::WalkToDoor;
    engine::ScriptedInput* mInput = nullptr;
    bool mPressed = false;
    int mWaited = 0;
};
