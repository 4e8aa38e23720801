#pragma once
// Two moments of the conference clock (the zone "Eastern Standard Time",
// whatever the device is set to): when the item's gaze button becomes usable
// and when its session video plays. The year is not compared, so an item
// dated in December is not due in January.
#include "engine/core/Behaviour.h"
#include "engine/io/TimeZones.h"

struct IScheduleButton;

class ScheduleItem : public engine::Behaviour {
    VQ_TYPE(ScheduleItem, engine::Behaviour)

public:
    static constexpr const char* kConferenceZone = "Eastern Standard Time";

    int month = 0, day = 0, hour = 0, minute = 0;
    int playVideoMonth = 0, playVideoDay = 0, playVideoHour = 0, playVideoMinute = 0;
    bool updateThis = false;

    // The gaze button on the same object; null when the interface library is not there.
    IScheduleButton* ItemButton() const;

    // The conference clock now; none (logged) without the zone database.
    static std::optional<engine::ZonedTime> ConferenceNow();
    // (month, day, hour, minute) of `now` at or after the given moment, compared in that order.
    static bool HasCome(const engine::ZonedTime& now, int month, int day, int hour, int minute);
    bool ButtonDue(const engine::ZonedTime& now) const { return HasCome(now, month, day, hour, minute); }
    bool VideoDue(const engine::ZonedTime& now) const {
        return HasCome(now, playVideoMonth, playVideoDay, playVideoHour, playVideoMinute);
    }

    static void Register(engine::TypeInfo& type);
};
