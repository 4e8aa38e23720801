// What a headset wearer types on the VR menu's keyboard reaches where the
// typed text goes: keys filled by the left hand's pointer resting on them and
// keys pushed in by the right index finger write into the keyboard's field,
// and its Add key puts the name on the host room list stored on this device.
// A pointer resting on a menu button shows that button's tooltip; one only
// passing over it shows none. Seated in a meeting, the right hand's pointer
// reaches the room's screen across the room: its launcher opens the screen's
// floating menu and the menu's ZoomIn grows the screen.
#include <fstream>

#include "apps/support/VenueJourney.h"

namespace {

class HeadsetInterfaceJourneyTest : public apptest::VenueJourney {};

TEST_F(HeadsetInterfaceJourneyTest, NamesTypedWithPointerAndFingerKeysJoinTheStoredHostRoomList) {
    // The script holds the menu up, rests the left hand's pointer on H and
    // then A, pushes L in twice with the right index finger (the second after
    // the keys' cooldown), then pushes Add.
    const std::filesystem::path stored = DataOf("wearer") / "VirtualQuandor";
    std::filesystem::create_directories(stored);
    std::ofstream(stored / "LoginAccounts.json") << R"({"accounts":["North"]})";
    apptest::Instance& wearer =
        Start("wearer", {"--xr", "Oculus", "--headset-script", VQ_ASSETS_DIR "/dev/keyboard-typing.json"});
    ASSERT_TRUE(wearer.started());
    ASSERT_FALSE(wearer.WaitForLog("VR menu hidden", 90000).empty()) << Logs();
    // The list is saved as Add acts, before the menu goes.
    EXPECT_EQ(apptest::ReadFile(stored / "LoginAccounts.json"), R"({"accounts":["North","HALL"]})") << Logs();
    StopAll();
}

TEST_F(HeadsetInterfaceJourneyTest, APointerRestingOnAMenuButtonShowsItsTooltip) {
    // The script holds the menu up, passes the left hand's pointer over Add,
    // rests it on the touch button for a second, then on Add.
    apptest::Instance& wearer =
        Start("wearer", {"--xr", "Oculus", "--headset-script", VQ_ASSETS_DIR "/dev/menu-tooltips.json"});
    ASSERT_TRUE(wearer.started());
    ASSERT_FALSE(wearer.WaitForLog("VR menu hidden", 90000).empty()) << Logs();
    const std::string log = wearer.log();
    const std::string touch = "Tooltip shown: Push in with a finger to fit the avatar to you again";
    const std::string add = "Tooltip shown: Push Add with a finger to keep the typed name as a host room";
    const size_t shown = log.find("VR menu shown");
    ASSERT_NE(shown, std::string::npos) << log;
    ASSERT_NE(log.find(touch, shown), std::string::npos) << log;
    EXPECT_LT(log.find(touch, shown), log.find(add, shown)) << log;
    // The first pass over Add was too short for its tooltip.
    EXPECT_EQ(apptest::Occurrences(log, add), 1u) << log;
    EXPECT_EQ(apptest::Occurrences(log, touch), 1u) << log;
    StopAll();
}

TEST_F(HeadsetInterfaceJourneyTest, ASeatedWearersPointerOpensTheScreensMenuAndZoomsTheScreen) {
    // Well after the wearer is seated, the script holds the VR menu up (its
    // pointers only point while it shows) and aims the right hand at the
    // screen, then its launcher, then the menu's ZoomIn, resting on each.
    apptest::Instance& wearer = Start("wearer", {"--room", "MEETING_ROOM", "--xr", "Oculus", "--headset-script",
                                                 VQ_ASSETS_DIR "/dev/screen-menu.json"});
    ASSERT_TRUE(wearer.started());
    ASSERT_FALSE(wearer.WaitForLog("Room Joined MEETING_ROOM0", 90000).empty()) << Logs();
    ASSERT_FALSE(wearer.WaitForLog("VR menu hidden", 120000).empty()) << Logs();
    // Opened at its anchor under the screen, the screen grown from 4.8 x 2.7 once.
    const std::vector<std::string> expected = {"Floating menu launched at (0.00, 1.33, 14.98)",
                                               "Floating menu: MeetingVideoPlayer scaled to (4.81, 2.71, 1.00)"};
    EXPECT_EQ(apptest::LinesStartingWith(wearer.log(), "Floating menu"), expected) << Logs();
    StopAll();
}

} // namespace
