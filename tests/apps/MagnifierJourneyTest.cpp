// Seated in the first meeting, an attendee looks up at the room's screen with
// the mouse: the magnifier shows where their gaze meets it and hides once they
// look down again. Then they press the mouse on the screen and let go: shown
// while pressed, hidden on release.
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "apps/support/VenueJourney.h"

namespace {

// The left button held high on the wall, moved up 2 px a step (each step half
// a degree up), released, then the same down; then a press and release on the
// screen at pixel (620, 450) of the 1280 x 720 view from the first chair. All
// well after the attendee is seated.
std::string LookUpThenDownThenPress() {
    std::ostringstream s;
    bool first = true;
    auto mouse = [&](double at, int x, int y, bool left) {
        s << (first ? "" : ",\n") << R"({"at": )" << at << R"(, "mouse": {"position": [)" << x << ", " << y
          << R"(], "left": )" << (left ? "true" : "false") << "}}";
        first = false;
    };
    s << R"({"steps": [)";
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) mouse(45.0 + 0.05 * i, 100, 560 + 2 * i, true);
    mouse(47.5, 100, 560 + 2 * kSteps, false);
    for (int i = 0; i <= kSteps; ++i) mouse(50.0 + 0.05 * i, 100, 620 - 2 * i, true);
    mouse(52.5, 100, 620 - 2 * kSteps, false);
    mouse(55.0, 620, 450, true);
    mouse(55.5, 620, 450, false);
    s << "]}";
    return s.str();
}

class MagnifierJourneyTest : public apptest::VenueJourney {};

TEST_F(MagnifierJourneyTest, TheGazeAndTheMouseShowTheMagnifierOnTheMeetingScreen) {
    std::ofstream(folder / "look.json") << LookUpThenDownThenPress();
    apptest::AppProcess& jane =
        Start("jane", {"--room", "MEETING_ROOM", "--input-script", (folder / "look.json").string()});
    ASSERT_TRUE(jane.started());
    ASSERT_FALSE(jane.WaitForLog("Room Joined MEETING_ROOM0", 90000).empty()) << Logs();
    ASSERT_TRUE(ServeUntil([&] { return apptest::LinesStartingWith(jane.log(), "Magnifier ").size() >= 5; }, 120))
        << Logs();
    ServeUntil([] { return false; }, 1);

    const std::vector<std::string> lines = apptest::LinesStartingWith(jane.log(), "Magnifier ");
    ASSERT_EQ(lines.size(), 5u) << Logs();
    // By gaze: shown at a point on the screen's face (4.8 x 2.7 m about (0, 3, 15)), hidden once it leaves.
    EXPECT_EQ(lines[0], "Magnifier shown on MeetingVideoPlayer");
    std::smatch at;
    const std::regex point(R"(Magnifier at \(([-\d.]+), ([-\d.]+), ([-\d.]+)\) on MeetingVideoPlayer)");
    ASSERT_TRUE(std::regex_match(lines[1], at, point)) << lines[1];
    EXPECT_LE(std::abs(std::stof(at[1])), 2.4f) << lines[1];
    EXPECT_GE(std::stof(at[2]), 1.65f) << lines[1];
    EXPECT_LE(std::stof(at[2]), 4.35f) << lines[1];
    EXPECT_NEAR(std::stof(at[3]), 15.0f, 0.05f) << lines[1];
    EXPECT_EQ(lines[2], "Magnifier hidden on MeetingVideoPlayer");
    // By mouse: the press shows it, the release hides it.
    EXPECT_EQ(lines[3], "Magnifier shown on MeetingVideoPlayer");
    EXPECT_EQ(lines[4], "Magnifier hidden on MeetingVideoPlayer");
    StopAll();
}

} // namespace
