/*
 * Checks the loaders that fill single rooms: which halls and booths they ask for, how booth
 * layouts are fetched from the web API, and how an attendee is led to a free meeting chair. Build
 * requests go through command routes that are swapped for recorders, so nothing is built and the
 * tests read the JSON that was sent. Booth types come from a shared layout list, which a test
 * fills itself or has fetched from a local HTTP server. Seating is timed by counting frames of 20
 * ms.
 */
#include <nlohmann/json.hpp>

#include "core/commands/CommandRoutes.h"
#include "core/support/Frames.h"
#include "core/web/WebCallsUtil.h"
#include "core/web/WebPosts.h"
#include "support/LocalHttpServer.h"
#include "venue/CocktailLoungeLoader.h"
#include "venue/ConferenceServerLoader.h"
#include "venue/ExpoHallRoomLoader.h"
#include "venue/IxoSitInChair.h"
#include "venue/MeetingRoomLoader.h"
#include "venue/PracticeRoomLoader.h"
#include "venue/support/VenueFixture.h"

namespace {

using ROOMS = RoomLoader::ROOMS;

struct Issued {
    std::string keyword;
    nlohmann::json json;
};

// The hall and booth keywords record what the loaders send instead of building.
class RoomLoadersTest : public vqtest::VenueTest {
protected:
    void SetUp() override {
        VenueTest::SetUp();
        for (const char* keyword : {"AddConferenceHall", "AddBooth"}) {
            CommandRoute record;
            record.kind = RouteKind::Direct;
            record.act = [this, keyword](std::string_view text) {
                issued.push_back({keyword, nlohmann::json::parse(text)});
            };
            // Set hands back the route it replaces. It is kept so that TearDown can restore it,
            // because routes are shared beyond this fixture and the recorder points into it.
            saved.emplace_back(keyword, CommandRoutes::Set(keyword, record));
        }
    }
    void TearDown() override {
        for (auto& [keyword, route] : saved) CommandRoutes::Set(keyword, route);
        VenueTest::TearDown();
    }
    // Keeps the order in which the booths were asked for, which the tests rely on when they look
    // up a booth by its index.
    std::vector<Issued> Booths() const {
        std::vector<Issued> out;
        for (const Issued& i : issued)
            if (i.keyword == "AddBooth") out.push_back(i);
        return out;
    }
    static void Layouts(std::vector<std::pair<int, int>> list) {
        // The list is shared, so it is emptied first and holds exactly the given pairs afterwards,
        // in the given order.
        BoothLayouts::boothConfigs().clear();
        for (auto [number, layout] : list) {
            BoothConfig c;
            c.Number = number;
            c.Layout = layout;
            BoothLayouts::boothConfigs().push_back(c);
        }
    }
    std::vector<Issued> issued;
    std::vector<std::pair<std::string, CommandRoute>> saved;
};

TEST_F(RoomLoadersTest, TheExpoHallAsksForSixtyBoothsByTheirLayouts) {
    // Number 7 appears twice to show that its first layout, 5, is used and not 9. Number 12 has
    // the explicit layout 0, which gives the same type as having no entry.
    Layouts({{1, 3}, {12, 0}, {7, 5}, {7, 9}});
    engine::GameObject::Create("Loader")->AddComponent<ExpoHallRoomLoader>();
    // One request for the hall and sixty for booths. The hall must come first.
    ASSERT_EQ(issued.size(), 61u);
    EXPECT_EQ(issued[0].keyword, "AddConferenceHall");
    EXPECT_EQ(issued[0].json, nlohmann::json::parse(R"({"Parent":"Jobsite","ID":2,"URL":"ExpoHall","Version":1})"));
    auto booths = Booths();
    for (int n = 1; n <= 60; ++n) {
        const auto& j = booths[n - 1].json;
        EXPECT_EQ(j["ID"], n);
        EXPECT_EQ(j["Version"], n);
        EXPECT_EQ(j["Parent"], "Jobsite");
        // The first layout of a number wins; a number without one is the generic booth. Skipped numbers are asked for
        // too.
        EXPECT_EQ(j["BoothType"], n == 1 ? 3 : n == 7 ? 5 : 0) << n;
    }
}

TEST_F(RoomLoadersTest, TheLoungeAsksForNoBoothsThePracticeRoomForFour) {
    Layouts({{25, 4}});
    engine::GameObject::Create("Lounge")->AddComponent<CocktailLoungeLoader>();
    // The single request is the lounge's hall, so the four booths counted below all belong to the
    // practice room.
    EXPECT_EQ(issued.size(), 1u);
    EXPECT_TRUE(Booths().empty());
    engine::GameObject::Create("Practice")->AddComponent<PracticeRoomLoader>();
    auto booths = Booths();
    ASSERT_EQ(booths.size(), 4u);
    // Only booth 25 has a layout, so it alone gets type 4. The third column is sent as the version
    // and need not equal the ID: booth 0 sends 25 and booth 28 sends 35.
    const int expected[4][3] = {{0, 0, 25}, {25, 4, 26}, {28, 0, 35}, {36, 0, 36}}; // ID, type, placeholder
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(booths[i].json["ID"], expected[i][0]);
        EXPECT_EQ(booths[i].json["BoothType"], expected[i][1]); // no layout: the generic booth
        EXPECT_EQ(booths[i].json["Version"], expected[i][2]);
    }
}

TEST_F(RoomLoadersTest, TheHallsAreaTriggersWakeFiveSecondsLater) {
    engine::GameObject* zones = engine::GameObject::Create("Zones");
    zones->SetActive(false);
    auto* hall = engine::GameObject::Create("Loader")->AddComponent<ExpoHallRoomLoader>();
    // The zones are handed over after the component was added but before a frame has run. At 20 ms
    // a frame, 245 frames end just short of the five seconds and ten more reach 5.1 s.
    hall->zones = zones;
    Frames(245); // 4.9 s
    EXPECT_FALSE(zones->activeSelf());
    Frames(10);
    EXPECT_TRUE(zones->activeSelf());
}

// The status the server answers with, and how many requests and stored layouts must follow from
// it.
struct LayoutFetch {
    const char* name;
    int status;
    size_t expectedRequests;
    size_t expectedLayouts;
};

class LayoutFetchTest : public RoomLoadersTest, public ::testing::WithParamInterface<LayoutFetch> {};

TEST_P(LayoutFetchTest, TheLayoutsAreFetchedByOneBackingOffRequestRoutine) {
    vqtest::LocalHttpServer server;
    const int status = GetParam().status;
    server.http().Get("/api/booths/conference/1", [status](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        if (status == 200) res.set_content(R"([{"Number":1,"Layout":4},{"Number":2,"Layout":0}])", "application/json");
    });
    ASSERT_TRUE(server.Start());
    // The base address has to be set before the component is added, because the component builds
    // its booth URL from it.
    WebCallsUtil::SetWebApiBase(server.Url("/"));
    auto* fetch = engine::GameObject::Create("Fetch")->AddComponent<ConferenceServerLoader>();
    EXPECT_EQ(fetch->boothURL, server.Url("/api/booths/conference/1"));
    // A routine that never started is not running either, so the handle itself is tested too.
    // Otherwise the wait could end before the first request.
    ASSERT_TRUE(
        vqtest::RunFramesUntil([&] { return !entry->boothLayoutCo.isRunning() && entry->boothLayoutCo; }, 0.5f, 20.0));
    // A good reply ends the routine after one request. A 500 is tried again until the attempts are
    // used up, and the list stays empty.
    EXPECT_EQ(server.received().size(), GetParam().expectedRequests);
    EXPECT_EQ(BoothLayouts::boothConfigs().size(), GetParam().expectedLayouts);
}

INSTANTIATE_TEST_SUITE_P(Replies, LayoutFetchTest,
                         ::testing::Values(LayoutFetch{"Layouts", 200, 1, 2},
                                           LayoutFetch{"ServerError", 500, WebPosts::kMaxAttempts, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the connection itself fails, whereas the 500 case above gets an answer. Both must end in
// giving up, not in endless retries.
TEST_F(RoomLoadersTest, AWebApiThatCannotBeReachedIsGivenUpOn) {
    WebCallsUtil::SetWebApiBase("http://127.0.0.1:1/");
    engine::LogCapture log;
    engine::GameObject::Create("Fetch")->AddComponent<ConferenceServerLoader>();
    ASSERT_TRUE(
        vqtest::RunFramesUntil([&] { return !entry->boothLayoutCo.isRunning() && entry->boothLayoutCo; }, 0.5f, 20.0));
    EXPECT_TRUE(log.Contains("Loading Booth File: no layouts after 8 attempts; giving up."));
    // The count may be logged a little after the routine ends. If it is not there yet, two more
    // frames are run and the log is searched again.
    EXPECT_TRUE(log.Contains("Booth layouts: 0") || (Frames(2), log.Contains("Booth layouts: 0")));
    EXPECT_TRUE(BoothLayouts::boothConfigs().empty());
}

class SeatingTest : public vqtest::VenueTest {
protected:
    void SetUp() override {
        VenueTest::SetUp();
        // Sets the room directly, without loading a scene; the component then creates the sixty
        // chairs itself.
        loader->currentRoom = ROOMS::MEETING_ROOM;
        seating = engine::GameObject::Create("Loader")->AddComponent<MeetingRoomLoader>();
        ASSERT_EQ(seating->chairs.size(), 60u);
    }
    // Seconds from the start of the routine until the avatar was sent to a seat, or -1.
    float SeatAndTime() {
        seating->FindAChairToSitIn();
        // Looks before each frame, so i is the number of frames already run and i * 0.02 the time
        // passed. It gives up after 1000 frames, or 20 s.
        for (int i = 0; i < 1000; ++i) {
            if (!seats->seats.empty()) return i * 0.02f;
            Frames(1);
        }
        return -1;
    }
    int SeatedIndex() const {
        for (size_t i = 0; i < seating->chairs.size(); ++i)
            if (seating->chairs[i]->gameObject() == seats->lastSeat.get()) return static_cast<int>(i);
        return -1;
    }
    MeetingRoomLoader* seating = nullptr;
};

// The first row runs from 14 down to 0 and then from 15 up to 29. The last two entries show the
// next row starting the same way, at 44 and going down.
TEST_F(SeatingTest, TheOrderIsTheLeftBlockDownThenTheRightBlockUp) {
    std::vector<int> order;
    for (int i = 0; i < 32; ++i) order.push_back(MeetingRoomLoader::SeatOrder(i));
    EXPECT_EQ(order, (std::vector<int>{14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  0,  15,
                                       16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 44, 43}));
}

TEST_F(SeatingTest, AllFreeSeatsOnChair14AfterTheSettlingWait) {
    const float t = SeatAndTime();
    EXPECT_NEAR(t, 5.0f, 0.1f);
    EXPECT_EQ(SeatedIndex(), 14);
    EXPECT_TRUE(avatar->behaviours.inMeetingSeat);
    EXPECT_TRUE(seating->chairs[14]->isOccupied);
}

TEST_F(SeatingTest, FifteenOccupiedChairsCostFifteenShortWaits) {
    // Chairs 0 to 14 are the first fifteen in the seating order, so each costs one failed try and
    // chair 15 is next. The time must lie between 6.45 s and 7.1 s.
    for (int i = 0; i <= 14; ++i) seating->chairs[i]->isOccupied = true;
    const float t = SeatAndTime();
    // Each 0.1 s wait ends on the first 20 ms frame after it.
    EXPECT_GE(t, 5.0f + 15 * 0.1f - 0.05f);
    EXPECT_LE(t, 5.0f + 15 * 0.14f);
    EXPECT_EQ(SeatedIndex(), 15);
}

TEST_F(SeatingTest, AShortLastRowSkipsTheChairsThatAreNotThere) {
    // The second row starts at 44, but only chairs up to 39 exist. Chairs 44 to 40 are passed over
    // and 39 is the first that can be taken.
    seating->chairs.resize(40);
    for (int i = 0; i < 30; ++i) seating->chairs[i]->isOccupied = true;
    SeatAndTime();
    EXPECT_EQ(SeatedIndex(), 39);
}

TEST_F(SeatingTest, AShortLastRowOffersItsLowChairsToo) {
    // The last row's left block counts down from 44: 40 to 44 are not there,
    // 35 to 39 are taken, and 30 to 34 are still free.
    seating->chairs.resize(40);
    for (int i = 0; i < 40; ++i) seating->chairs[i]->isOccupied = i < 30 || i >= 35;
    SeatAndTime();
    EXPECT_EQ(SeatedIndex(), 34);
}

} // namespace
