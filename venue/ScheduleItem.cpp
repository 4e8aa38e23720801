/*
 * Compares stored moments with the conference clock and finds the button component beside the
 * item.
 */
#include "venue/ScheduleItem.h"

#include "venue/IScheduleButton.h"

VQ_DEFINE_TYPE(ScheduleItem)

void ScheduleItem::Register(engine::TypeInfo& type) {
    type.Field("month", &ScheduleItem::month)
        .Field("day", &ScheduleItem::day)
        .Field("hour", &ScheduleItem::hour)
        .Field("minute", &ScheduleItem::minute)
        .Field("playVideoMonth", &ScheduleItem::playVideoMonth)
        .Field("playVideoDay", &ScheduleItem::playVideoDay)
        .Field("playVideoHour", &ScheduleItem::playVideoHour)
        .Field("playVideoMinute", &ScheduleItem::playVideoMinute)
        .Field("updateThis", &ScheduleItem::updateThis);
}

IScheduleButton* ScheduleItem::ItemButton() const {
    // Components are tested in order, and the first that implements the interface wins.
    for (const auto& c : gameObject()->components())
        if (auto* button = dynamic_cast<IScheduleButton*>(c.get())) return button;
    return nullptr;
}

std::optional<engine::ZonedTime> ScheduleItem::ConferenceNow() {
    return engine::TimeZones::ConvertNow(kConferenceZone);
}

bool ScheduleItem::HasCome(const engine::ZonedTime& now, int m, int d, int h, int min) {
    // The first field that differs decides. At 3/14 9:30 a moment of 3/14 10:00 has not come,
    // because 9 is below 10 and the minutes are not read; an equal moment has come.
    if (now.month != m) return now.month > m;
    if (now.day != d) return now.day > d;
    if (now.hour != h) return now.hour > h;
    return now.minute >= min;
}
