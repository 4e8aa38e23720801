#pragma once
// Local time in a zone given by id, from the OS zone database (tzdata). Ids are
// zone-database names ("America/New_York") or Windows-style names
// ("Eastern Standard Time"), which are mapped to a representative zone.
// The clock is injectable for tests.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct ZonedTime {
    std::string zone; // zone-database name actually used
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int utcOffsetMinutes = 0;
    bool isDaylightSaving = false;
    std::string abbreviation; // "EST", "EDT"
    std::chrono::system_clock::time_point utc;
};

class TimeZones {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static void SetClock(Clock clock); // empty: the system clock
    static std::chrono::system_clock::time_point Now();

    // None (logged) for an unknown id or a missing zone database.
    static std::optional<ZonedTime> ConvertNow(std::string_view zoneId);
    static std::optional<ZonedTime> Convert(std::chrono::system_clock::time_point utc, std::string_view zoneId);
    // The zone-database name for an id; Windows-style names through a table.
    static std::string ToZoneName(std::string_view zoneId);
};

} // namespace engine
