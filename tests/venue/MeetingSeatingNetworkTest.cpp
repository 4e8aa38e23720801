// Meeting-room seating against the room service: the session driver
// joins the meeting's network room on a room server of the test's own, and a
// second attendee's client joins the same room over ENet on 127.0.0.1.
#include "apps/session/VenueSession.h"
#include "core/support/Frames.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"
#include "multiplayer/LogInOnPC.h"
#include "venue/IxoSitInChair.h"
#include "venue/MeetingRoomLoader.h"
#include "venue/support/VenueFixture.h"

namespace {

using ROOMS = RoomLoader::ROOMS;

// Puts the real session driver in MEETING_ROOM3 before each test, then measures how long seating
// takes with nobody else, with an attendee who has no avatar, and with one who has.
class MeetingSeatingNetworkTest : public vqtest::VenueTest {
protected:
    void SetUp() override {
        // Port 0 lets the system pick a free port, so both clients have to ask the running server
        // for the real number.
        server = engine::RoomServer::CreateEnet("127.0.0.1", 0);
        ASSERT_TRUE(server && server->Start());
        VenueTest::SetUp();
        engine::RoomClient::Main().settings().serverAddress = "127.0.0.1";
        engine::RoomClient::Main().settings().port = server->port();
        engine::Object::Destroy(driver->gameObject()); // the real one instead
        RegisterRoom("LOBBY");
        session = VenueSession::BuildSessionDriver()->GetComponent<LogInOnPC>();
        Frames(1);
        Settle();
        // Set by hand in place of a door; ChangeRoom turns the pair into the network room name
        // MEETING_ROOM3.
        loader->currentRoom = ROOMS::MEETING_ROOM;
        loader->meetingRoomID = 3;
        session->ChangeRoom();
        ASSERT_TRUE(vqtest::RunFramesUntil([&] {
            const engine::Room* room = engine::RoomClient::Main().CurrentRoom();
            return room && room->name == "MEETING_ROOM3";
        }));
        seating = engine::GameObject::Create("Loader")->AddComponent<MeetingRoomLoader>();
    }
    // The hook uses the second client, so it goes first, then that client. The server goes last,
    // after both sides that talk to it.
    void TearDown() override {
        engine::Application::RemoveHook(hook);
        other.reset();
        VenueTest::TearDown();
        server.reset();
    }
    void SecondAttendee() {
        other = std::make_unique<engine::RoomClient>();
        other->settings().serverAddress = "127.0.0.1";
        other->settings().port = server->port();
        // The second client is not the main one, so the test services it itself on every frame.
        // The hook has to be in place before connecting, because the waits below only run frames.
        hook = engine::Application::AddHook(engine::FramePhase::PreFrame, [this] {
            if (other) other->Service();
        });
        ASSERT_TRUE(other->ConnectUsingSettings());
        ASSERT_TRUE(vqtest::RunFramesUntil([&] { return other->IsConnectedAndReady(); }));
        other->JoinOrCreateRoom("MEETING_ROOM3", {}, LogInOnPC::kCompanyID);
        // Waits for both views: the second client is in the room, and the main client already
        // counts two players. Seating started earlier could still believe it was alone.
        ASSERT_TRUE(vqtest::RunFramesUntil([&] {
            const engine::Room* room = engine::RoomClient::Main().CurrentRoom();
            return other->InRoom() && room && room->playerCount() == 2;
        }));
    }
    // Game seconds from the start of the routine until the avatar was sent to a seat.
    float SeatAndTime() {
        // Frames count as 0.02 s, so a seat found after 250 frames gives 5.0. The loop gives up
        // after 1500 frames, or 30 s, and -1 then fails every caller's range check.
        seating->FindAChairToSitIn();
        for (int i = 0; i < 1500; ++i) {
            if (!seats->seats.empty()) return i * 0.02f;
            Frames(1);
        }
        return -1;
    }
    std::unique_ptr<engine::RoomServer> server;
    std::unique_ptr<engine::RoomClient> other;
    int hook = 0;
    LogInOnPC* session = nullptr;
    MeetingRoomLoader* seating = nullptr;
};

// The baseline: five seconds of routine with no wait for others, ending at chair 14.
TEST_F(MeetingSeatingNetworkTest, AloneInTheRoomSeatsWithoutWaiting) {
    EXPECT_NEAR(SeatAndTime(), 5.0f, 0.1f);
    EXPECT_EQ(seats->lastSeat.get(), seating->chairs[14]->gameObject());
}

// The second attendee is in the network room but has no avatar object, so the whole kRemoteWait is
// added, about 15 s in all. Seating then goes ahead with the same chair.
TEST_F(MeetingSeatingNetworkTest, ARemoteAvatarThatNeverAppearsDelaysSeatingTenSeconds) {
    SecondAttendee();
    engine::LogCapture log;
    const float t = SeatAndTime();
    EXPECT_NEAR(t, 5.0f + MeetingRoomLoader::kRemoteWait, 0.2f);
    EXPECT_TRUE(log.Contains("Remotes Loaded:0"));
    EXPECT_TRUE(log.Contains("Remotes Loaded: 0 of 1 after 10 s; seating now"));
    EXPECT_EQ(seats->lastSeat.get(), seating->chairs[14]->gameObject());
}

TEST_F(MeetingSeatingNetworkTest, ARemoteAvatarThatIsThereLetsSeatingGoOn) {
    SecondAttendee();
    // A bare object with the tag is enough to count as the remote's avatar, and the time falls
    // back to the baseline.
    engine::GameObject::Create("RemoteAvatar")->tag = kRemoteHumanoidTag;
    EXPECT_NEAR(SeatAndTime(), 5.0f, 0.1f);
}

} // namespace
