/*
 * Checks time zone conversion and the system services for opening web addresses and running in the
 * background. The clock and the launcher are process-wide, so tests swap in a fixed time or a
 * recording function and pass an empty function at the end to take it out again.
 */
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/io/SystemServices.h"
#include "engine/io/TimeZones.h"

namespace {

using engine::TimeZones;
using namespace std::chrono;

// sys_days counts whole days from 1970-01-01 UTC; adding the clock parts gives a UTC time in
// seconds.
sys_seconds Utc(int y, unsigned m, unsigned d, int h, int min, int s) {
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

TEST(TimeZones, EasternAcrossTheSpringAndAutumnChanges) {
    struct Case {
        sys_seconds utc;
        int hour, minute, offset;
        bool dst;
        const char* abbreviation;
    };
    // In spring 06:59:59 UTC minus 300 minutes is 1:59:59, and one second later the offset is
    // -240, so 7:00 becomes 3:00. In autumn 5:30 minus 4 hours and 6:30 minus 5 hours are both
    // 1:30; only offset, flag and abbreviation tell them apart.
    for (const Case& c :
         std::vector<Case>{{Utc(2024, 3, 10, 6, 59, 59), 1, 59, -300, false, "EST"}, // a second before 2:00 local
                           {Utc(2024, 3, 10, 7, 0, 0), 3, 0, -240, true, "EDT"},     // clocks jump to 3:00
                           {Utc(2024, 11, 3, 5, 30, 0), 1, 30, -240, true, "EDT"},   // first 1:30
                           {Utc(2024, 11, 3, 6, 30, 0), 1, 30, -300, false, "EST"},  // second 1:30
                           {Utc(2024, 7, 1, 12, 0, 0), 8, 0, -240, true, "EDT"}}) {
        // The clock refers to the loop's c, so it is set anew for each case and cleared after the
        // loop.
        TimeZones::SetClock([&] { return c.utc; });
        auto local = TimeZones::ConvertNow("Eastern Standard Time");
        ASSERT_TRUE(local);
        EXPECT_EQ(local->zone, "America/New_York");
        EXPECT_EQ(local->hour, c.hour);
        EXPECT_EQ(local->minute, c.minute);
        EXPECT_EQ(local->utcOffsetMinutes, c.offset);
        EXPECT_EQ(local->isDaylightSaving, c.dst);
        EXPECT_EQ(local->abbreviation, c.abbreviation);
    }
    TimeZones::SetClock({});
}

TEST(TimeZones, ZoneDatabaseNamesAndDates) {
    // Tokyo is nine hours ahead: 20:00 becomes 5:00 on the next day, which carries over into day,
    // month and year.
    auto tokyo = TimeZones::Convert(Utc(2023, 12, 31, 20, 0, 0), "Asia/Tokyo");
    ASSERT_TRUE(tokyo);
    EXPECT_EQ(tokyo->year, 2024);
    EXPECT_EQ(tokyo->month, 1);
    EXPECT_EQ(tokyo->day, 1);
    EXPECT_EQ(tokyo->hour, 5);
    EXPECT_EQ(TimeZones::ToZoneName("Pacific Standard Time"), "America/Los_Angeles");
    EXPECT_EQ(TimeZones::ToZoneName("Europe/Paris"), "Europe/Paris");
}

TEST(TimeZones, UnknownZoneIsReported) {
    engine::LogCapture log;
    EXPECT_FALSE(TimeZones::ConvertNow("Nowhere Standard Time"));
    EXPECT_FALSE(TimeZones::ConvertNow("../../etc/passwd"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unknown time zone"));
}

TEST(SystemServices, OpensOnlyWebAddressesWithoutAShell) {
    std::vector<std::vector<std::string>> launched;
    engine::SystemServices::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    engine::LogCapture log;
    // The address must reach the launcher as one unchanged argument. No shell reads it, so "&" and
    // "$(rm)" are plain characters.
    EXPECT_TRUE(engine::SystemServices::OpenURL("https://example.org/a?b=1&c=$(rm)"));
    EXPECT_TRUE(engine::SystemServices::OpenURL("HTTP://127.0.0.1:8080/"));
    // Refuses other schemes, text that looks like an option, a missing host, spaces, line breaks
    // and empty text.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "--help", "http://", "https:///x",
                            "http://a b", "http://a\nb", "ftp://x", ""})
        EXPECT_FALSE(engine::SystemServices::OpenURL(bad)) << bad;
    // A count of two shows that the refused addresses never got as far as the launcher.
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_THAT(launched[0], ::testing::ElementsAre("xdg-open", "https://example.org/a?b=1&c=$(rm)"));
    engine::SystemServices::SetLauncher({});
}

TEST(SystemServices, RunInBackgroundFlag) {
    engine::SystemServices::SetRunInBackground(true);
    EXPECT_TRUE(engine::SystemServices::runInBackground());
    engine::SystemServices::SetRunInBackground(false);
    EXPECT_FALSE(engine::SystemServices::runInBackground());
}

} // namespace
