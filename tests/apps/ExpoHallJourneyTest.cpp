// An attendee walks from the lobby into the expo hall, opens the hall's map
// from the phone HUD and presses a booth on it: the guided walk takes them to
// that booth, whose video starts as they enter its zone, and another attendee
// in the hall sees them standing there; there they click the booth's pamphlet
// rack and its booklet opens. And what the attendee sees on
// arrival: booths lit by the hall's sun, their shadows on the floor, their
// pictures on them, under the hall's sky.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>

#include "apps/support/PageCapture.h"
#include "apps/support/VenueJourney.h"

namespace {

// In front of booth 9, whose layout the sample site downloads with two monitors.
const engine::Vector3 kBooth9Front{21.0f, 0.0f, 8.5f};

// The phone HUD's map button and the map's "Booth 9" button, in screen pixels
// from the bottom left; pressed well after the hall's loading screen has lifted.
const std::string kMapThenBooth9 = R"(
 {"at": 60.0, "mouse": {"position": [1120, 660], "left": true}},
 {"at": 60.1, "mouse": {"position": [1120, 660], "left": false}},
 {"at": 61.0, "mouse": {"position": [940, 210], "left": true}},
 {"at": 61.1, "mouse": {"position": [940, 210], "left": false}})";
const std::string kPressMapThenBooth9 = R"({"steps": [)" + kMapThenBooth9 + "]}";

// Then, standing at booth 9, a click on its pamphlet rack's button, which the
// attendee's eyes see at (614, 116).
const std::string kPressMapThenBooth9ThenPamphlet = R"({"steps": [)" + kMapThenBooth9 + R"(,
 {"at": 90.0, "mouse": {"position": [614, 116], "left": true}},
 {"at": 90.1, "mouse": {"position": [614, 116], "left": false}}]})";

// Where the arriving attendee sees the sky, a booth's shadow and sunlit floor
// beside it, and a booth's backdrop: fractions of the picture's width and
// height from its lower left corner.
// The capture is of the planning camera, which stands still over the hall.
constexpr double kSkyHigh[4] = {0.3, 0.95, 0.7, 0.98};
constexpr double kSkyLow[4] = {0.3, 0.8, 0.7, 0.83};
// The lobby door's shadow and the floor just beside it.
constexpr double kShade[4] = {0.5125, 0.502, 0.5165, 0.508};
constexpr double kSunlit[4] = {0.542, 0.502, 0.552, 0.508};
// The curtain of a generic booth in the middle of the front row.
constexpr double kBackdrop[4] = {0.4771, 0.713, 0.4917, 0.7305};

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
    ASSERT_TRUE(ServeUntil([&] { return SeenNear(kBooth9Front, 1.5f); }, 30)) << "seen at " << Seen() << "\n" << Logs();
    StopAll();
}

// Opening the booklet reports the pamphlet to the web API as taken into the
// swag bag (booth 9, the profile's attendee 9) as the booklet is made.
TEST_F(ExpoHallJourneyTest, AtTheBoothAClickOnThePamphletRackOpensItsBooklet) {
    const std::filesystem::path script = folder / "pamphlet.json";
    std::ofstream(script) << kPressMapThenBooth9ThenPamphlet;
    apptest::AppProcess& walker = Start("walker", {"--room", "EXPO_HALL", "--input-script", script.string()});
    ASSERT_TRUE(walker.started());
    ASSERT_FALSE(walker.WaitForLog("Booth video \\S+/Content/Conference/1/Booth/9/Video1.mp4 started", 150000).empty())
        << Logs();
    ASSERT_FALSE(walker.WaitForLog("/api/swagbag/1/9/9", 60000).empty()) << Logs();
    StopAll();
}

// The spread (standard deviation, 0..255) of the picture's levels over a rectangle as MeanOver takes it.
double SpreadOver(const engine::Texture2D& picture, double x0, double y0, double x1, double y1) {
    const apptest::Rgb mean = apptest::MeanOver(picture, x0, y0, x1, y1);
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * picture.height()); y < static_cast<int>(y1 * picture.height()); ++y)
        for (int x = static_cast<int>(x0 * picture.width()); x < static_cast<int>(x1 * picture.width()); ++x) {
            const engine::Color32 c = picture.GetPixel32(x, y);
            const double d = (c.r + c.g + c.b) / 3.0 - mean.level();
            sum += d * d;
            ++n;
        }
    return n ? std::sqrt(sum / n) : 0.0;
}

TEST_F(ExpoHallJourneyTest, OnArrivalTheHallShowsLitShadowedPicturedBoothsUnderItsSky) {
    apptest::PageCapture page;
    ASSERT_TRUE(page.started());
    apptest::AppProcess& walker = Start("walker", {"--room", "EXPO_HALL", "--list-hosts", page.ListHosts()});
    ASSERT_TRUE(walker.started());
    ASSERT_FALSE(walker.WaitForLog("Room Joined EXPO_HALL", 90000).empty()) << Logs();
    // The downloaded booths set up and their pictures on.
    ASSERT_FALSE(walker.WaitForLog("AddBooth: Booth9 set up", 60000).empty()) << Logs();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    std::string error;
    const std::unique_ptr<engine::Texture2D> shot = page.Take(walker, error);
    ASSERT_TRUE(shot) << error << "\n" << Logs();
    // The sky above the walls: the hall's panorama, blue and graded, not one colour.
    const apptest::Rgb zenithward = apptest::MeanOver(*shot, kSkyHigh[0], kSkyHigh[1], kSkyHigh[2], kSkyHigh[3]);
    const apptest::Rgb horizonward = apptest::MeanOver(*shot, kSkyLow[0], kSkyLow[1], kSkyLow[2], kSkyLow[3]);
    EXPECT_GT(zenithward.b, zenithward.r + 40) << "a blue sky";
    EXPECT_GT(std::fabs(zenithward.level() - horizonward.level()), 10) << "not one flat colour";
    // A booth's shadow on the floor beside the floor in the sun.
    const apptest::Rgb shade = apptest::MeanOver(*shot, kShade[0], kShade[1], kShade[2], kShade[3]);
    const apptest::Rgb sunlit = apptest::MeanOver(*shot, kSunlit[0], kSunlit[1], kSunlit[2], kSunlit[3]);
    EXPECT_LT(shade.level(), sunlit.level() * 0.6)
        << shade.level() << " in the shade, " << sunlit.level() << " in the sun";
    // A booth's backdrop shows its picture, not one flat colour.
    EXPECT_GT(SpreadOver(*shot, kBackdrop[0], kBackdrop[1], kBackdrop[2], kBackdrop[3]), 4.0);
    StopAll();
}

} // namespace
