#pragma once
// The world-space panels of the venue interface ("MeetingRoomHud", "ExpoRoomHud"),
// built by the interface library on top of this one.
struct IHudPanel {
    static constexpr const char* kMeetingRoomHud = "MeetingRoomHud";
    static constexpr const char* kExpoRoomHud = "ExpoRoomHud";

    virtual ~IHudPanel() = default;
    virtual void SetActive(bool on) = 0;
};
