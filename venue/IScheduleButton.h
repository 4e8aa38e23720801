#pragma once
// A schedule item's gaze button, built by the interface library; the schedule
// switches it on once the item's moment has come.
struct IScheduleButton {
    virtual ~IScheduleButton() = default;
    virtual void SetActive(bool on) = 0;
};
