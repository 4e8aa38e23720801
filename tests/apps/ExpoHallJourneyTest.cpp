// An attendee walks from the lobby into the expo hall, opens the hall's map
// from the phone HUD and presses a booth on it: the guided walk takes them to
// that booth, whose video starts as they enter its zone, and another attendee
// in the hall sees them standing there.
#include <fstream>

#include "apps/support/VenueJourney.h"

namespace {

// In front of booth 9, whose layout the sample site downloads with two monitors.
const engine::Vector3 kBooth9Front{21.0f, 0.0f, 8.5f};

// The phone HUD's map button and the map's "Booth 9" button, in screen pixels
// from the bottom left; pressed well after the hall's loading screen has lifted.
constexpr const char* kPressMapThenBooth9 = R"({"steps": [
 {"at": 60.0, "mouse": {"position": [1120, 660], "left": true}},
 {"at": 60.1, "mouse": {"position": [1120, 660], "left": false}},
 {"at": 61.0, "mouse": {"position": [940, 210], "left": true}},
 {"at": 61.1, "mouse": {"position": [940, 210], "left": false}}]})";

class ExpoHallJourneyTest : public apptest::VenueJourney {};

TEST_F(ExpoHallJourneyTest, TheMapsBoothButtonWalksTheAttendeeToTheBoothWhoseVideoStarts) {
    const std::filesystem::path script = folder / "map.json";
    std::ofstream(script) << kPressMapThenBooth9;
    apptest::AppProcess& walker = Start("walker", {"--room", "EXPO_HALL", "--input-script", script.string()});
    ASSERT_TRUE(walker.started());

    ASSERT_FALSE(walker.WaitForLog("Guided walk to Booth9Front", 90000).empty()) << Logs();
    ASSERT_FALSE(walker.WaitForLog("Booth video \\S+/Content/Conference/1/Booth/9/Video1.mp4 started", 60000).empty())
        << Logs();

    // The hall's entrance lies in one of its areas, whose network room the walker moves to.
    PeerJoins(walker.LastJoinedRoom());
    ASSERT_TRUE(ServeUntil(
        [&] {
            for (const engine::Vector3& at : OthersSeenAt())
                if (apptest::FloorDistance(at, kBooth9Front) < 1.5f) return true;
            return false;
        },
        30))
        << Logs();
    StopAll();
}

} // namespace
