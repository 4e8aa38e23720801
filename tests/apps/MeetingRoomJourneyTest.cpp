// An attendee signs in and goes from the lobby to the first meeting on the
// meeting door's panel; another attendee in that meeting's network room sees
// them sit down on the first free chair, and the session video starts at its
// moment, on the room's screen for the seated attendee to see and in what
// they hear.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <regex>
#include <thread>

#include "apps/support/MixedOutput.h"
#include "apps/support/PageCapture.h"
#include "apps/support/VenueJourney.h"

namespace {

// Where the first chair of the seating order stands (the left block's highest chair).
const engine::Vector3 kFirstChair{0.4f, 0.0f, 2.0f};
constexpr float kOnChair = 0.3f; // chairs stand 0.6 m apart
// A head at a seated height over a row of chairs (the rows stand at z 2 and 3.2);
// a standing attendee's is at 1.6 m, a presence not placed yet at the origin.
bool SeatedHead(const engine::Vector3& head) {
    const bool overARow = std::abs(head.z - 2.0f) < kOnChair || std::abs(head.z - 3.2f) < kOnChair;
    return overARow && head.y > 1.0f && head.y < 1.4f;
}

class MeetingRoomJourneyTest : public apptest::VenueJourney {};

TEST_F(MeetingRoomJourneyTest, TheFirstMeetingSeatsItsAttendeeAndStartsItsVideo) {
    apptest::AppProcess& jane = Start("jane", {"--sign-in", "jane@example.org:421", "--room", "MEETING_ROOM"});
    ASSERT_TRUE(jane.started());
    // Through the door's panel into meeting 0's own network room.
    ASSERT_FALSE(jane.WaitForLog("Meeting stand-in: chose the first meeting on the panel", 60000).empty()) << Logs();
    ASSERT_FALSE(jane.WaitForLog("Room Joined MEETING_ROOM0", 60000).empty()) << Logs();

    PeerJoins("MEETING_ROOM0");
    ASSERT_TRUE(ServeUntil([&] { return SeenNear(kFirstChair, kOnChair); }, 60)) << "seen at " << Seen() << "\n"
                                                                                 << Logs();

    // Its session is due from the year's start: it plays, run on as if begun on the full hour.
    const auto video = jane.WaitForLog(R"(Meeting video (\S+) plays from (\d+) s)", 20000);
    ASSERT_EQ(video.size(), 3u) << Logs();
    EXPECT_NE(video[1].find("/Content/Conference/1/Session/Meeting0.mp4"), std::string::npos) << video[1];
    const std::time_t now = std::time(nullptr);
    const int minute = std::gmtime(&now)->tm_min;
    const int from = std::stoi(video[2]);
    // The sample site's session clips are its 4 s booth clip: a start past its end is its end.
    constexpr int kClipSeconds = 4;
    auto at = [&](int m) { return std::min(m * 60, kClipSeconds); };
    EXPECT_TRUE(from == at(minute) || from == at((minute + 59) % 60)) << from << " s at minute " << minute;

    StopAll();
}

// The sample site's session clip: red turning blue over its 4 s, a 440 Hz tone.
TEST_F(MeetingRoomJourneyTest, TheSessionVideoIsOnTheRoomsScreenAndInWhatTheAttendeeHears) {
    apptest::PageCapture page;
    ASSERT_TRUE(page.started());
    const apptest::MixedOutput heard(folder / "heard.raw");
    // In real time, as the sound card takes it.
    apptest::Instance& jane = Start("jane",
                                    {"--sign-in", "jane@example.org:421", "--room", "MEETING_ROOM", "--headless",
                                     "--fps", "60", "--list-hosts", page.ListHosts()},
                                    {heard.Driver(), heard.File()});
    ASSERT_TRUE(jane.started());
    ASSERT_FALSE(jane.WaitForLog("Room Joined MEETING_ROOM0", 90000).empty()) << Logs();
    ASSERT_FALSE(jane.WaitForLog(R"(Meeting video \S+ plays from)", 30000).empty()) << Logs();
    const double playing = heard.Written();
    std::this_thread::sleep_for(std::chrono::seconds(2));

    // Captures of the view a second apart: what changes between two is the screen, showing the clip's
    // colours and moving on (a few tries, for a loaded machine's slow frames).
    auto clipOnScreen = [](const apptest::Change& c, const engine::Texture2D& shot) {
        auto clipColour = [](const apptest::Rgb& rgb) { return rgb.g < 80 && rgb.r + rgb.b > 150; };
        return c.count > 500 && c.x1 - c.x0 < shot.width() / 4 && c.y1 - c.y0 < shot.height() / 4 &&
               clipColour(c.before) && clipColour(c.after) &&
               std::fabs((c.after.b - c.after.r) - (c.before.b - c.before.r)) > 20;
    };
    std::string error;
    std::unique_ptr<engine::Texture2D> previous = page.Take(jane, error);
    ASSERT_TRUE(previous) << error << "\n" << Logs();
    apptest::Change moved;
    bool seen = false;
    for (int attempt = 0; attempt < 6 && !seen; ++attempt) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::unique_ptr<engine::Texture2D> later = page.Take(jane, error);
        ASSERT_TRUE(later) << error << "\n" << Logs();
        moved = apptest::ChangeBetween(*previous, *later, 30);
        seen = clipOnScreen(moved, *later);
        previous = std::move(later);
    }
    EXPECT_TRUE(seen) << moved.count << " pixels changed in " << moved.x1 - moved.x0 << " x " << moved.y1 - moved.y0
                      << ", from " << moved.before.r << " " << moved.before.g << " " << moved.before.b << " to "
                      << moved.after.r << " " << moved.after.g << " " << moved.after.b;

    // Its tone in what the attendee hears, from the screen's audio source.
    EXPECT_GT(heard.Level(playing, heard.Written(), 440), 0.05) << Logs();
    StopAll();
}

TEST_F(MeetingRoomJourneyTest, ASecondAttendeeInTheMeetingTakesAnotherChair) {
    apptest::AppProcess& jane = Start("jane", {"--sign-in", "jane@example.org:421", "--room", "MEETING_ROOM"});
    ASSERT_TRUE(jane.started());
    ASSERT_FALSE(jane.WaitForLog("Room Joined MEETING_ROOM0", 60000).empty()) << Logs();
    PeerJoins("MEETING_ROOM0");
    ASSERT_TRUE(ServeUntil([&] { return SeenNear(kFirstChair, kOnChair); }, 60)) << "seen at " << Seen() << "\n"
                                                                                 << Logs();

    // John follows into the same meeting once Jane sits on the first chair.
    apptest::AppProcess& john = Start("john", {"--room", "MEETING_ROOM"});
    ASSERT_TRUE(john.started());
    ASSERT_FALSE(john.WaitForLog("Room Joined MEETING_ROOM0", 90000).empty()) << Logs();
    auto seatedApart = [&] {
        const std::vector<engine::Vector3> at = OthersSeenAt();
        if (at.size() != 2) return false;
        for (const engine::Vector3& head : at)
            if (!SeatedHead(head)) return false;
        // Jane stays on the first chair; John sits on another.
        const bool janeThere = apptest::FloorDistance(at[0], kFirstChair) < kOnChair ||
                               apptest::FloorDistance(at[1], kFirstChair) < kOnChair;
        return janeThere && apptest::FloorDistance(at[0], at[1]) > kOnChair;
    };
    EXPECT_TRUE(ServeUntil(seatedApart, 60)) << "seen at " << Seen() << "\n" << Logs();
    StopAll();
}

} // namespace
