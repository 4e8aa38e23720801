// What a headset wearer types on the VR menu's keyboard reaches where the
// typed text goes: keys filled by the left hand's pointer resting on them and
// keys pushed in by the right index finger write into the keyboard's field,
// and its Add key puts the name on the host room list stored on this device.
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

} // namespace
