// The deployment names the host role. In the first meeting a host holds the
// executive key and clicks the podium from their chair: they step up to it,
// which another attendee in the meeting sees, then turn to a sponsor board
// and press it, and the sponsor's page opens in the browser. An attendee
// whose role is not a host role does the same from the same chair and stays
// seated, told why. Clicks go through each attendee's own eyes.
#include <fstream>

#include "apps/support/VenueJourney.h"

namespace {

// The deployment's host role is John's (3), not Jane's (2), whom the bundled site's copy would make a host.
constexpr const char* kSettings =
    R"({"hostRoles":[3],"sponsorPages":["https://sponsor1.example/",)"
    R"("https://sponsor2.example/","https://sponsor3.example/","https://sponsor4.example/"]})";

// Seated on the first chair, the podium is at pixel (615, 314) of the 1280 x 720
// screen (from the bottom left); Left Ctrl held over the click. At the podium,
// D pressed twice turns the attendee to the left wall's second sponsor board,
// at (252, 384). Both well after the attendee is seated.
constexpr const char* kStepUpThenPressTheBoard = R"({"steps": [
 {"at": 40.0, "keys": {"left ctrl": true}},
 {"at": 40.5, "mouse": {"position": [615, 314], "left": true}},
 {"at": 40.6, "mouse": {"position": [615, 314], "left": false}},
 {"at": 41.0, "keys": {"left ctrl": false}},
 {"at": 45.0, "keys": {"d": true}},
 {"at": 45.05, "keys": {"d": false}},
 {"at": 45.1, "keys": {"d": true}},
 {"at": 45.15, "keys": {"d": false}},
 {"at": 48.0, "mouse": {"position": [252, 384], "left": true}},
 {"at": 48.1, "mouse": {"position": [252, 384], "left": false}}]})";

const engine::Vector3 kFirstChair{0.4f, 0.0f, 2.0f};
const engine::Vector3 kPodium{0.0f, 0.0f, 12.0f};
constexpr float kNear = 0.5f;

class HostPodiumJourneyTest : public apptest::VenueJourney {
protected:
    void SetUp() override {
        VenueJourney::SetUp();
        std::ofstream(folder / "podium.json") << kStepUpThenPressTheBoard;
        // The system browser: a stand-in that writes down the address it is given.
        std::filesystem::create_directories(folder / "bin");
        const std::filesystem::path browser = folder / "bin" / "xdg-open";
        std::ofstream(browser) << "#!/bin/sh\necho \"$1\" >> \"" << (folder / "opened.txt").string() << "\"\n";
        std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    }

    apptest::AppProcess& Attendee(const std::string& name, const std::string& signIn) {
        std::filesystem::create_directories(DataOf(name) / "VirtualQuandor");
        std::ofstream(DataOf(name) / "VirtualQuandor" / "venue-settings.json") << kSettings;
        return Start(
            name, {"--sign-in", signIn, "--room", "MEETING_ROOM", "--input-script", (folder / "podium.json").string()},
            {"PATH=" + (folder / "bin").string() + ":/usr/bin:/bin"});
    }
};

TEST_F(HostPodiumJourneyTest, TheExecutiveKeyTakesAHostToThePodiumAndLeavesAnAttendeeSeated) {
    apptest::AppProcess& john = Attendee("john", "john@example.org:422");
    ASSERT_TRUE(john.started());
    ASSERT_FALSE(john.WaitForLog("Room Joined MEETING_ROOM0", 90000).empty()) << Logs();
    PeerJoins("MEETING_ROOM0");
    ASSERT_TRUE(ServeUntil([&] { return SeenNear(kPodium, kNear); }, 90)) << "seen at " << Seen() << "\n" << Logs();

    // From the podium the host presses the sponsor board; its page goes to the browser.
    // The stand-in may have made the file but not yet written its line.
    const auto opened = [&] {
        if (!std::filesystem::exists(folder / "opened.txt")) return false;
        const std::string text = apptest::ReadFile(folder / "opened.txt");
        return !text.empty() && text.back() == '\n';
    };
    ASSERT_TRUE(ServeUntil(opened, 60)) << Logs();
    EXPECT_EQ(apptest::ReadFile(folder / "opened.txt"), "https://sponsor2.example/\n");

    // Jane takes the first chair John left and does the same: she stays on it.
    apptest::AppProcess& jane = Attendee("jane", "jane@example.org:421");
    ASSERT_TRUE(jane.started());
    // Served meanwhile, so the peer stays in the room.
    const std::string refused =
        "Podium: the executive key opens it for hosts only; this attendee's role 2 is not a host role";
    ASSERT_TRUE(ServeUntil([&] { return jane.log().find(refused) != std::string::npos; }, 120)) << Logs();
    // Both seen: John still at the podium, Jane on the first chair.
    auto seen = [&] { return OthersSeenAt().size() == 2 && SeenNear(kPodium, kNear) && SeenNear(kFirstChair, 0.3f); };
    EXPECT_TRUE(ServeUntil(seen, 30)) << "seen at " << Seen() << "\n" << Logs();
    ServeUntil([] { return false; }, 3);
    EXPECT_TRUE(seen()) << "seen at " << Seen() << "\n" << Logs();
    StopAll();
}

} // namespace
