// Seated in the first meeting, an attendee points the mouse at the room's
// screen: its floating-menu launcher shows beside it. Resting on the launcher
// opens the menu under the screen; resting on "ZoomIn" grows the screen by
// 0.01 each way, and "Close" closes the menu.
#include <fstream>

#include "apps/support/VenueJourney.h"

namespace {

// Pixels of the 1280 x 720 view from the first chair (from the bottom left):
// the screen, its launcher at its lower right, and the menu's buttons under
// it. Each rest lasts longer than the buttons' 1 s fill; all well after the
// attendee is seated.
constexpr const char* kPointLaunchZoomClose = R"({"steps": [
 {"at": 45.0, "mouse": {"position": [620, 450]}},
 {"at": 45.5, "mouse": {"position": [712, 396]}},
 {"at": 48.0, "mouse": {"position": [622, 360]}},
 {"at": 51.0, "mouse": {"position": [640, 600]}},
 {"at": 52.0, "mouse": {"position": [682, 360]}},
 {"at": 55.0, "mouse": {"position": [640, 600]}}]})";

class FloatingMenuJourneyTest : public apptest::VenueJourney {};

TEST_F(FloatingMenuJourneyTest, TheMouseOpensTheScreensMenuZoomsTheScreenAndClosesTheMenu) {
    std::ofstream(folder / "menu.json") << kPointLaunchZoomClose;
    apptest::AppProcess& jane =
        Start("jane", {"--room", "MEETING_ROOM", "--input-script", (folder / "menu.json").string()});
    ASSERT_TRUE(jane.started());
    ASSERT_FALSE(jane.WaitForLog("Room Joined MEETING_ROOM0", 90000).empty()) << Logs();
    ASSERT_TRUE(ServeUntil([&] { return jane.log().find("Floating menu closed") != std::string::npos; }, 120))
        << Logs();
    ServeUntil([] { return false; }, 1);

    // Opened at its anchor under the screen (0, 3, 15), the screen grown from 4.8 x 2.7 once, then closed.
    const std::vector<std::string> expected = {"Floating menu launched at (0.00, 1.33, 14.98)",
                                               "Floating menu: MeetingVideoPlayer scaled to (4.81, 2.71, 1.00)",
                                               "Floating menu closed"};
    EXPECT_EQ(apptest::LinesStartingWith(jane.log(), "Floating menu"), expected) << Logs();
    StopAll();
}

} // namespace
