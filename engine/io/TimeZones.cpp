/*
 * Turns an instant into wall-clock fields for a zone, using the date library. An id first passes
 * through the Windows name table, then the library looks up the zone and its offset at that
 * instant. The current time comes from one process-wide clock slot that SetClock fills and Now
 * reads.
 */
#include "engine/io/TimeZones.h"

#include <date/tz.h>
#include <exception>
#include <utility>

#include "engine/core/Debug.h"

namespace engine {
namespace {

TimeZones::Clock& ClockSlot() {
    // Built on first use, so SetClock also works during static initialization of other files.
    static TimeZones::Clock clock;
    return clock;
}

// Windows zone names and the zone each stands for (its primary territory).
constexpr std::pair<std::string_view, std::string_view> kWindowsZones[] = {
    {"Eastern Standard Time", "America/New_York"},    {"Central Standard Time", "America/Chicago"},
    {"Mountain Standard Time", "America/Denver"},     {"US Mountain Standard Time", "America/Phoenix"},
    {"Pacific Standard Time", "America/Los_Angeles"}, {"Alaskan Standard Time", "America/Anchorage"},
    {"Hawaiian Standard Time", "Pacific/Honolulu"},   {"Atlantic Standard Time", "America/Halifax"},
    {"GMT Standard Time", "Europe/London"},           {"W. Europe Standard Time", "Europe/Berlin"},
    {"Romance Standard Time", "Europe/Paris"},        {"Central Europe Standard Time", "Europe/Budapest"},
    {"E. Europe Standard Time", "Europe/Chisinau"},   {"UTC", "Etc/UTC"},
};

} // namespace

void TimeZones::SetClock(Clock clock) { ClockSlot() = std::move(clock); }

std::chrono::system_clock::time_point TimeZones::Now() {
    const Clock& clock = ClockSlot();
    return clock ? clock() : std::chrono::system_clock::now();
}

std::string TimeZones::ToZoneName(std::string_view zoneId) {
    // The match is exact and case-sensitive. Other ids pass through unchanged, and locate_zone
    // decides whether they exist.
    for (const auto& [windows, zone] : kWindowsZones)
        if (windows == zoneId) return std::string(zone);
    return std::string(zoneId);
}

std::optional<ZonedTime> TimeZones::ConvertNow(std::string_view zoneId) { return Convert(Now(), zoneId); }

std::optional<ZonedTime> TimeZones::Convert(std::chrono::system_clock::time_point utc, std::string_view zoneId) {
    std::string name = ToZoneName(zoneId);
    try {
        const date::time_zone* zone = date::locate_zone(name);
        // Floor, not truncation, so instants before 1970 also round down: -0.5 s becomes -1 s.
        auto seconds = date::floor<std::chrono::seconds>(utc);
        date::sys_info info = zone->get_info(seconds);
        // Adding the offset before splitting lets the date roll over: 02:30 on the 15th at -5 h
        // gives 21:30 on the 14th.
        auto local = date::local_seconds{(seconds + info.offset).time_since_epoch()};
        auto day = date::floor<date::days>(local);
        date::year_month_day ymd{day};
        date::hh_mm_ss<std::chrono::seconds> clock{local - day};
        ZonedTime result;
        result.zone = zone->name();
        result.year = static_cast<int>(ymd.year());
        result.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
        result.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
        result.hour = static_cast<int>(clock.hours().count());
        result.minute = static_cast<int>(clock.minutes().count());
        result.second = static_cast<int>(clock.seconds().count());
        // The offset is in seconds: 19800 gives 330 minutes.
        result.utcOffsetMinutes = static_cast<int>(info.offset.count() / 60);
        result.isDaylightSaving = info.save != std::chrono::minutes{0};
        result.abbreviation = info.abbrev;
        // Keeps the caller's full precision, unlike the fields above.
        result.utc = utc;
        return result;
    } catch (const std::exception& e) {
        // locate_zone throws for a name it cannot find. The log shows the id as the caller passed
        // it, not the mapped name.
        Debug::LogError("Unknown time zone \"" + std::string(zoneId) + "\": " + e.what());
        return std::nullopt;
    }
}

} // namespace engine
