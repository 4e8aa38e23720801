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

class MeetingRoomJourneyTest : public apptest::VenueJourney {
protected:
    bool SomeoneSeenNear(const engine::Vector3& chair) const {
        for (const engine::Vector3& at : OthersSeenAt())
            if (apptest::FloorDistance(at, chair) < kOnChair) return true;
        return false;
    }
    std::string Seen() const {
        std::string text;
        for (const engine::Vector3& at : OthersSeenAt())
            text += "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + ") ";
        return text;
    }
};

TEST_F(MeetingRoomJourneyTest, TheFirstMeetingSeatsItsAttendeeAndStartsItsVideo) {
    apptest::AppProcess& jane = Start("jane", {"--sign-in", "jane@example.org:421", "--room", "MEETING_ROOM"});
    ASSERT_TRUE(jane.started());
    // Through the door's panel into meeting 0's own network room.
    ASSERT_FALSE(jane.WaitForLog("Meeting stand-in: chose the first meeting on the panel", 60000).empty()) << Logs();
    ASSERT_FALSE(jane.WaitForLog("Room Joined MEETING_ROOM0", 60000).empty()) << Logs();

    PeerJoins("MEETING_ROOM0");
    ASSERT_TRUE(ServeUntil([&] { return SomeoneSeenNear(kFirstChair); }, 60)) << "seen at " << Seen() << "\n" << Logs();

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

    // Two captures of the view a moment apart: what changed is the screen, showing the clip's colours.
    std::string error;
    const std::unique_ptr<engine::Texture2D> first = page.Take(jane, error);
    ASSERT_TRUE(first) << error << "\n" << Logs();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::unique_ptr<engine::Texture2D> later = page.Take(jane, error);
    ASSERT_TRUE(later) << error << "\n" << Logs();
    const apptest::Change moved = apptest::ChangeBetween(*first, *later, 30);
    EXPECT_GT(moved.count, 500) << "the video moves on";
    EXPECT_LT(moved.x1 - moved.x0, first->width() / 4) << "in one place, the screen";
    EXPECT_LT(moved.y1 - moved.y0, first->height() / 4);
    for (const apptest::Rgb& c : {moved.before, moved.after}) {
        EXPECT_LT(c.g, 80) << c.r << " " << c.g << " " << c.b;
        EXPECT_GT(c.r + c.b, 150) << c.r << " " << c.g << " " << c.b;
    }
    EXPECT_GT(std::fabs((moved.after.b - moved.after.r) - (moved.before.b - moved.before.r)), 20)
        << "a later picture of the clip";

    // Its tone in what the attendee hears, from the screen's audio source.
    EXPECT_GT(heard.Level(playing, heard.Written(), 440), 0.05) << Logs();
    StopAll();
}

} // namespace
