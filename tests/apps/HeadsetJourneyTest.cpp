// An attendee in a headset in the lobby, driven by the simulated headset
// runtime's script: the option button brings the VR menu up before the head,
// the stick shows a hand's teleport arc and the trigger sends the avatar along
// it; another attendee in the lobby sees it arrive there. A room change in the
// headset shows the loading box until the room is built.
#include <regex>

#include "apps/support/VenueJourney.h"

namespace {

// Where the left hand's arc meets the carpet: 2 m ahead of the hand, which is
// 0.2 m ahead and left of the head, from the lobby's entrance (0, 0, -5).
const engine::Vector3 kArcEnd{-0.25f, 0.0f, -2.8f};
constexpr float kNear = 0.5f;

class HeadsetJourneyTest : public apptest::VenueJourney {
protected:
    bool SeenNear(const engine::Vector3& spot) const {
        for (const engine::Vector3& at : OthersSeenAt())
            if (apptest::FloorDistance(at, spot) < kNear) return true;
        return false;
    }
    std::string Seen() const {
        std::string text;
        for (const engine::Vector3& at : OthersSeenAt())
            text += "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + ") ";
        return text;
    }
};

TEST_F(HeadsetJourneyTest, TheMenuOpensFromItsButtonAndTheArcTeleportsTheAvatarWhereOthersSeeIt) {
    apptest::Instance& wearer =
        Start("wearer", {"--xr", "Oculus", "--headset-script", VQ_ASSETS_DIR "/dev/point-teleport.json"});
    ASSERT_TRUE(wearer.started());
    ASSERT_FALSE(wearer.WaitForLog("Room Joined LOBBY", 60000).empty()) << Logs();
    PeerJoins("LOBBY");

    // Held, the option button shows the menu at its distance; let go, it hides.
    const auto shown = wearer.WaitForLog("VR menu shown ([0-9.]+) m before the head", 60000);
    ASSERT_EQ(shown.size(), 2u) << Logs();
    EXPECT_EQ(shown[1], "0.50");
    ASSERT_FALSE(wearer.WaitForLog("VR menu hidden", 20000).empty()) << Logs();
    // Then the trigger sends the avatar along the arc onto the carpet.
    ASSERT_FALSE(wearer.WaitForLog("TeleportRoot: False, teleporting ", 20000).empty()) << Logs();
    ASSERT_TRUE(ServeUntil([&] { return SeenNear(kArcEnd); }, 60)) << "seen at " << Seen() << "\n" << Logs();
    StopAll();
}

TEST_F(HeadsetJourneyTest, ARoomChangeShowsTheLoadingBoxUntilTheRoomIsBuilt) {
    apptest::Instance& wearer = Start(
        "wearer", {"--xr", "Oculus", "--headset-script", VQ_ASSETS_DIR "/dev/headset-lab.json", "--room", "EXPO_HALL"});
    ASSERT_TRUE(wearer.started());
    ASSERT_FALSE(wearer.WaitForLog("Room Joined EXPO_HALL", 90000).empty()) << Logs();
    // In this order: the box comes as the hall starts loading and goes only
    // once the hall's commands have built it.
    const std::vector<std::string> lines = {"Loading room EXPO_HALL", "VR loading box shown while EXPO_HALL loads",
                                            "Command \\(room EXPO_HALL\\): AddConferenceHall",
                                            "Command \\(room EXPO_HALL\\): AddBooth",
                                            "VR loading box hidden: EXPO_HALL is built"};
    std::string rest = wearer.log();
    for (const std::string& line : lines) {
        std::smatch found;
        ASSERT_TRUE(std::regex_search(rest, found, std::regex(line))) << line << " after the lines before it\n"
                                                                      << Logs();
        rest = found.suffix().str();
    }
    EXPECT_EQ(rest.find("VR loading box shown"), std::string::npos) << "shown again\n" << Logs();
    StopAll();
}

} // namespace
