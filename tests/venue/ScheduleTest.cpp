/*
 * Checks what depends on the conference clock: when a session's button becomes active, how often
 * the schedule is looked at, and where a meeting video starts. Tests put a fixed moment into the
 * time zone clock and build a session for 14:30 on 5 March, then either ask for a check directly
 * or run frames. Videos come from a decoder that only reports a length, so the seek position can
 * be compared without a real clip.
 */
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/io/TimeZones.h"
#include "engine/media/VideoPlayer.h"
#include "support/StillVideoDecoder.h"
#include "venue/ScheduleItem.h"
#include "venue/ScheduleManager.h"
#include "venue/VideoManager.h"
#include "venue/support/VenueFixture.h"

namespace {

using namespace std::chrono;

// Conference clock (US Eastern, standard time in early March 2025: UTC-5).
sys_seconds Eastern(int month, int day, int hour, int minute, int second = 0, int year = 2025) {
    return sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                    std::chrono::day{static_cast<unsigned>(day)}} +
           hours{hour + 5} + minutes{minute} + seconds{second};
}

class ScheduleTest : public vqtest::VenueTest {
protected:
    void TearDown() override {
        // An empty function takes the fixed clock out again, so later tests do not stay at this
        // test's moment.
        engine::TimeZones::SetClock({});
        VenueTest::TearDown();
    }
    void At(sys_seconds t) {
        // The clock stands still at t however many frames run, until At is called again. Frame
        // time and conference time are therefore moved separately.
        engine::TimeZones::SetClock([t] { return time_point_cast<system_clock::duration>(t); });
    }
    ScheduleItem* Item(int month, int day, int hour, int minute) {
        engine::GameObject* go = engine::GameObject::Create("Session");
        button = go->AddComponent<vqtest::RecordingButton>();
        auto* item = go->AddComponent<ScheduleItem>();
        // The button and the video get the same moment, so one helper serves both kinds of test.
        // The button member refers to the latest item only.
        item->month = item->playVideoMonth = month;
        item->day = item->playVideoDay = day;
        item->hour = item->playVideoHour = hour;
        item->minute = item->playVideoMinute = minute;
        return item;
    }
    vqtest::RecordingButton* button = nullptr;
};

struct Moment {
    const char* name;
    sys_seconds now;
    bool active;
};

class ScheduleMomentTest : public ScheduleTest, public ::testing::WithParamInterface<Moment> {};

TEST_P(ScheduleMomentTest, TheButtonIsActiveFromItsMomentOnTheConferenceClock) {
    ScheduleItem* item = Item(3, 5, 14, 30);
    auto* manager = engine::GameObject::Create("Schedule")->AddComponent<ScheduleManager>();
    manager->scheduleItems.push_back(item);
    At(GetParam().now);
    manager->CheckTimes();
    ASSERT_FALSE(button->states.empty());
    EXPECT_EQ(button->states.back(), GetParam().active);
}

// The date counts before the time of day: 23:59 on 4 March is not due although it is later than
// 14:30, and 00:00 on 6 March is due although it is earlier.
INSTANTIATE_TEST_SUITE_P(Moments, ScheduleMomentTest,
                         ::testing::Values(Moment{"AMinuteEarly", Eastern(3, 5, 14, 29), false},
                                           Moment{"OnTheMinute", Eastern(3, 5, 14, 30), true},
                                           Moment{"TheDayBeforeLate", Eastern(3, 4, 23, 59), false},
                                           Moment{"TheNextDay", Eastern(3, 6, 0, 0), true},
                                           Moment{"TheNextMonth", Eastern(4, 1, 0, 0), true},
                                           // The year is not compared: in the next January the item is not due.
                                           Moment{"NextJanuary", Eastern(1, 2, 12, 0, 0, 2026), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScheduleTest, ADeviceInAnotherZoneSeesTheSameMoments) {
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the text that getenv returned.
    std::string saved = old ? old : "";
    // At the moment tested it is 04:30 on 6 March in Tokyo, so reading the device's local time
    // would give hour 4 instead of 14.
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    ScheduleItem* item = Item(3, 5, 14, 30);
    At(Eastern(3, 5, 14, 30));
    auto now = ScheduleItem::ConferenceNow();
    // The zone is restored before the first check, so a failing assertion cannot leave the process
    // in another one. A variable that was not set is removed, not set to an empty text.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->hour, 14);
    EXPECT_TRUE(item->ButtonDue(*now));
}

TEST_F(ScheduleTest, ChecksWhenEnabledThenEveryFiveSecondsUntilDisabled) {
    ScheduleItem* item = Item(3, 5, 14, 30);
    At(Eastern(3, 5, 14, 29));
    engine::GameObject* go = engine::GameObject::Create("Schedule");
    // Kept inactive until the item is in the list, because enabling runs the first check at once.
    // The states are compared before a frame has passed.
    go->SetActive(false);
    auto* manager = go->AddComponent<ScheduleManager>();
    manager->scheduleItems.push_back(item);
    go->SetActive(true);
    EXPECT_EQ(button->states, (std::vector<bool>{false}));
    At(Eastern(3, 5, 14, 30));
    // After 4.8 s there must still be one check. Fifteen more frames reach 5.1 s and bring the
    // second, which sees the new moment.
    Frames(240); // 4.8 s
    EXPECT_EQ(button->states.size(), 1u);
    Frames(15);
    EXPECT_EQ(button->states, (std::vector<bool>{false, true}));
    go->SetActive(false);
    EXPECT_FALSE(manager->bRunning);
    // Six seconds, longer than one interval, so a check that went on after disabling would add a
    // third state.
    Frames(300);
    EXPECT_EQ(button->states.size(), 2u);
}

// At 10:17 the target is 17 * 60 = 1020 s. The 2400 s clip is long enough for it, while the 600 s
// clip stops at its end.
struct Seek {
    const char* name;
    double clipLength;
    double expected;
};

class MeetingVideoSeekTest : public ScheduleTest, public ::testing::WithParamInterface<Seek> {};

TEST_P(MeetingVideoSeekTest, SeeksToTheMinuteOfTheHourAtMostToTheEnd) {
    At(Eastern(3, 5, 10, 17));
    engine::VideoInfo info;
    info.length = GetParam().clipLength;
    vqtest::StillVideoDecoder::Install().Register("http://127.0.0.1/session.mp4", info);
    engine::GameObject* go = engine::GameObject::Create("MeetingVideoPlayer");
    auto* player = go->AddComponent<engine::VideoPlayer>();
    player->playOnAwake = false;
    player->SetUrl("http://127.0.0.1/session.mp4");
    auto* manager = go->AddComponent<VideoManager>();
    EXPECT_FALSE(manager->bStartTimeSet); // the length is not known at creation
    // Preparing and running one frame makes the length known, which the seek needs to keep within
    // the clip.
    player->Prepare();
    Frames(1);
    manager->SetVideoStartTime();
    EXPECT_TRUE(manager->bStartTimeSet);
    EXPECT_DOUBLE_EQ(player->time(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Clips, MeetingVideoSeekTest,
                         ::testing::Values(Seek{"FortyMinutes", 2400, 1020}, Seek{"TenMinutes", 600, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScheduleTest, AScheduledVideoStartsInTheFirstFrameOfItsMoment) {
    engine::VideoInfo info;
    info.length = 1200;
    vqtest::StillVideoDecoder::Install().Register("http://127.0.0.1/keynote.mp4", info);
    // The video manager takes its moment from the loader's schedule item, so this must be set
    // before the player goes active.
    loader->meetingRoomScheduleItem = Item(3, 5, 14, 30);
    At(Eastern(3, 5, 14, 29, 59));
    engine::GameObject* go = engine::GameObject::Create("MeetingVideoPlayer");
    // followSchedule has to be set before the manager first runs, so the object stays inactive
    // until everything is in place.
    go->SetActive(false);
    auto* player = go->AddComponent<engine::VideoPlayer>();
    player->playOnAwake = false;
    player->SetUrl("http://127.0.0.1/keynote.mp4");
    auto* manager = go->AddComponent<VideoManager>();
    manager->followSchedule = true;
    go->SetActive(true);
    Frames(5);
    EXPECT_FALSE(manager->bCanPlay);
    // Only the clock moves, by one second. A single frame must be enough for the manager to
    // notice.
    At(Eastern(3, 5, 14, 30, 0));
    Frames(1);
    EXPECT_TRUE(manager->bCanPlay);
    Frames(3);
    EXPECT_TRUE(manager->bStartTimeSet);
    EXPECT_NEAR(player->time(), 1200, 0.1); // 30 min = 1800 s, kept to the clip's end
}

// The clock is at a moment when a session would be due, but the loader is given no schedule item,
// so following the schedule gives the manager nothing to start on.
TEST_F(ScheduleTest, WithoutAScheduleEntryAScheduledVideoNeverStarts) {
    At(Eastern(3, 5, 14, 30));
    engine::GameObject* go = engine::GameObject::Create("MeetingVideoPlayer");
    go->AddComponent<engine::VideoPlayer>()->playOnAwake = false;
    go->SetActive(false);
    auto* manager = go->AddComponent<VideoManager>();
    manager->followSchedule = true;
    go->SetActive(true);
    Frames(10);
    EXPECT_FALSE(manager->bCanPlay);
}

} // namespace
