// The session driver against a room server of the test's own over ENet on
// 127.0.0.1: network room names, the start-up road, room changes (one at a
// time, the latest wins), failed joins and the voice rejoin.
#include <algorithm>
#include <ostream>

#include "core/DoNotDestroyData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkView.h"
#include "engine/net/VoiceClient.h"
#include "engine/ui/Graphic.h"
#include "multiplayer/HumanoidPlayer.h"
#include "multiplayer/RelayStarter.h"
#include "support/RoomSessionFixture.h"

namespace {

using ROOMS = RoomLoader::ROOMS;
using engine::ClientState;

// Matches whole lines only: a longer line that merely contains the text is not counted.
int Count(const engine::LogCapture& log, std::string_view text) {
    const auto& e = log.entries();
    return static_cast<int>(std::count_if(e.begin(), e.end(), [&](const auto& x) { return x.text == text; }));
}

// The rooms joined, in order. The prefix "Room Joined " is 12 characters long, so "Room Joined
// LOBBY" yields "LOBBY". Comparing the whole list catches an extra join as well as a missing one.
std::vector<std::string> Joins(const engine::LogCapture& log) {
    std::vector<std::string> joins;
    for (const auto& e : log.entries())
        if (e.text.rfind("Room Joined ", 0) == 0) joins.push_back(e.text.substr(12));
    return joins;
}

struct NameCase {
    ROOMS room;
    int meetingRoomID;
    const char* name;
};
// GoogleTest uses this to print a failing case by its room name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.name; }

class NetworkRoomNameTest : public mptest::RoomSessionTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NetworkRoomNameTest, TheRoomIsNamedAfterTheVenueRoomInTheCompanysLobby) {
    StartSession();
    Frames(1);
    ChangeRoomTo(GetParam().room, GetParam().meetingRoomID);
    ASSERT_TRUE(JoinedAndSettled(GetParam().name));
    // The lobby is the company's id, the same value the start-up test finds in CompanyID after
    // signing in.
    EXPECT_EQ(engine::RoomClient::Main().CurrentRoom()->lobby, "ZEFA");
    EXPECT_EQ(DoNotDestroyData::Instance()->RoomName, GetParam().name);
    EXPECT_EQ(starter->roomName, GetParam().name);
    EXPECT_EQ(starter->lobbyName, "ZEFA");
}

// The id becomes part of the name only for MEETING_ROOM: 12 gives MEETING_ROOM12, while the 5
// passed with EXPO_HALL_AREA2 is left out.
INSTANTIATE_TEST_SUITE_P(Rooms, NetworkRoomNameTest,
                         ::testing::Values(NameCase{ROOMS::MEETING_ROOM, 12, "MEETING_ROOM12"},
                                           NameCase{ROOMS::MEETING_ROOM, 3, "MEETING_ROOM3"},
                                           NameCase{ROOMS::EXPO_HALL_AREA2, 5, "EXPO_HALL_AREA2"},
                                           NameCase{ROOMS::LOBBY, 0, "LOBBY"}));

using LogInOnPCTest = mptest::RoomSessionTest;

TEST_F(LogInOnPCTest, StartUpSignsInGoesToTheLobbyAndConnectsOneFrameAfterTheChange) {
    engine::LogCapture log;
    int changeFrame = -1, connectFrame = -1;
    // The hook is added before the session starts so that no frame of the start-up goes unseen. It
    // notes the first frame that ends with a change under way and the first in which the client is
    // no longer idle, with -1 meaning not seen yet.
    const int probe = engine::Application::AddHook(engine::FramePhase::PostFrame, [&] {
        if (changeFrame < 0 && session && session->isChangingRoom()) changeFrame = engine::Time::frameCount();
        if (connectFrame < 0 && engine::RoomClient::Main().state() != ClientState::Idle)
            connectFrame = engine::Time::frameCount();
    });
    StartSession(/*signIn=*/true);
    ASSERT_TRUE(JoinedAndSettled("LOBBY")) << ::testing::PrintToString(log.Texts());
    engine::Application::RemoveHook(probe);
    EXPECT_EQ(DoNotDestroyData::Instance()->CompanyID, "ZEFA");
    EXPECT_EQ(loader->currentRoom, ROOMS::LOBBY);
    // Without this check, a change that was never seen would leave -1 and make the next comparison
    // meaningless.
    ASSERT_GE(changeFrame, 0);
    EXPECT_EQ(connectFrame, changeFrame + 1);
    // Never connected: nothing to leave or disconnect.
    EXPECT_FALSE(log.Contains("Leaving Room"));
    EXPECT_FALSE(log.Contains("Disconnecting"));
}

TEST_F(LogInOnPCTest, JoiningSetsTheServiceRatesInstancesTheNetworkedPlayerAndThePresenceObject) {
    engine::LogCapture log;
    StartSession();
    ChangeRoomTo(ROOMS::LOBBY);
    ASSERT_TRUE(JoinedAndSettled("LOBBY"));
    Frames(2);
    const engine::NetworkSettings& settings = engine::RoomClient::Main().settings();
    EXPECT_EQ(settings.sendRate, 15);
    EXPECT_EQ(settings.serializationRate, 15);
    EXPECT_EQ(settings.gameVersion, "1");
    EXPECT_TRUE(log.Contains("Auto CleanTrue"));
    EXPECT_TRUE(log.Contains("Room Joined LOBBY"));
    // Players of other clients would also be found by type, so only those whose view belongs to
    // this client are counted.
    int mine = 0;
    for (auto* player : engine::FindObjectsOfType<Kardel::Humanoid::HumanoidPlayer>())
        if (engine::NetworkView::Get(player)->IsMine()) ++mine;
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(presence->inits, 1);
    EXPECT_NE(engine::GameObject::Find(IRelayPlayer::kLocalName), nullptr);
}

TEST_F(LogInOnPCTest, AChangeWhileJoinedDisconnectsWithoutLeavingAndJoinsTheNewRoom) {
    StartSession();
    ChangeRoomTo(ROOMS::LOBBY);
    ASSERT_TRUE(JoinedAndSettled("LOBBY"));
    // The capture starts after the lobby is joined, so it holds only what the second change logs.
    engine::LogCapture log;
    ChangeRoomTo(ROOMS::EXPO_HALL);
    ASSERT_TRUE(JoinedAndSettled("EXPO_HALL"));
    EXPECT_FALSE(log.Contains("Leaving Room"));
    EXPECT_EQ(Count(log, "Disconnecting"), 1);
    EXPECT_EQ(Joins(log), std::vector<std::string>{"EXPO_HALL"});
    // A presence object per join: the first went with the lobby's room.
    EXPECT_EQ(presence->inits, 2);
    EXPECT_EQ(engine::RoomClient::Main().views().size(), 2u); // networked player and presence object
}

TEST_F(LogInOnPCTest, AScenesOwnNetworkViewDoesNotHoldUpTheChange) {
    StartSession();
    ChangeRoomTo(ROOMS::LOBBY);
    ASSERT_TRUE(JoinedAndSettled("LOBBY"));
    // This view belongs to the scene and was not instanced by joining a room, so it is still there
    // after the disconnect. A change that waited for every view to disappear would stall on it.
    engine::GameObject::Create("Scene Screen")->AddComponent<engine::NetworkView>();
    const float asked = engine::Time::time();
    ChangeRoomTo(ROOMS::EXPO_HALL);
    ASSERT_TRUE(JoinedAndSettled("EXPO_HALL"));
    // Measured in game time. JoinedAndSettled alone would also pass after a long wait, so the
    // bound is what catches a stall.
    EXPECT_LT(engine::Time::time() - asked, 1.0f);
}

// The second change comes this many frames after the first, before the first room's join has gone out.
class EarlySecondChangeTest : public mptest::RoomSessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(EarlySecondChangeTest, OnlyTheLatestRoomIsJoined) {
    StartSession();
    Frames(1);
    engine::LogCapture log;
    ChangeRoomTo(ROOMS::LOBBY);
    Frames(GetParam());
    // Guards the premise of the test: once the join is out, the first room is joined after all, as
    // AChangeAfterTheJoinWentOutJoinsThatRoomThenTheLatest shows.
    ASSERT_FALSE(engine::RoomClient::Main().state() == ClientState::Joining || engine::RoomClient::Main().InRoom());
    ChangeRoomTo(ROOMS::EXPO_HALL);
    ASSERT_TRUE(JoinedAndSettled("EXPO_HALL"));
    Frames(5);
    EXPECT_EQ(Joins(log), std::vector<std::string>{"EXPO_HALL"});
    // The first room was never entered, so there is nothing to disconnect from and only one
    // presence object is made.
    EXPECT_FALSE(log.Contains("Disconnecting"));
    EXPECT_EQ(presence->inits, 1);
}

// With 0 both changes fall in the same frame. With 1 a frame runs between them, the distance at
// which the start-up test sees the connection begin.
INSTANTIATE_TEST_SUITE_P(Frames, EarlySecondChangeTest, ::testing::Values(0, 1));

TEST_F(LogInOnPCTest, AChangeDuringTheDisconnectOfAnotherIsTakenUpByIt) {
    StartSession();
    ChangeRoomTo(ROOMS::LOBBY);
    ASSERT_TRUE(JoinedAndSettled("LOBBY"));
    engine::LogCapture log;
    ChangeRoomTo(ROOMS::EXPO_HALL);
    // Stops in the middle of the first change, when the lobby is being left but EXPO_HALL has not
    // been joined.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Disconnecting"); }));
    ChangeRoomTo(ROOMS::MEETING_ROOM, 4);
    ASSERT_TRUE(JoinedAndSettled("MEETING_ROOM4"));
    Frames(5);
    // The running change picks up the new target, so there is one disconnect and EXPO_HALL is
    // never entered. The two presence objects belong to the lobby and to MEETING_ROOM4.
    EXPECT_EQ(Count(log, "Disconnecting"), 1);
    EXPECT_EQ(Joins(log), std::vector<std::string>{"MEETING_ROOM4"});
    EXPECT_EQ(presence->inits, 2);
}

TEST_F(LogInOnPCTest, AChangeAfterTheJoinWentOutJoinsThatRoomThenTheLatest) {
    StartSession();
    Frames(1);
    engine::LogCapture log;
    ChangeRoomTo(ROOMS::LOBBY);
    ASSERT_TRUE(RunUntil([] { return engine::RoomClient::Main().state() == ClientState::Joining; }));
    // A join already sent is allowed to finish. Of the two changes made meanwhile only the last
    // counts, so MEETING_ROOM4 is missing from the joins.
    ChangeRoomTo(ROOMS::MEETING_ROOM, 4);
    ChangeRoomTo(ROOMS::EXPO_HALL);
    ASSERT_TRUE(JoinedAndSettled("EXPO_HALL"));
    Frames(5);
    EXPECT_EQ(Joins(log), (std::vector<std::string>{"LOBBY", "EXPO_HALL"}));
    EXPECT_EQ(JoinedRoom(), "EXPO_HALL");
}

// A change to the room the attendee is in, or is joining: as an area zone or a
// second room load asks for it.
class SameRoomChangeTest : public mptest::RoomSessionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SameRoomChangeTest, DoesNothing) {
    const bool whileJoining = GetParam();
    StartSession();
    ChangeRoomTo(ROOMS::LOBBY);
    ASSERT_TRUE(JoinedAndSettled("LOBBY"));
    engine::LogCapture log;
    if (whileJoining) {
        ChangeRoomTo(ROOMS::EXPO_HALL);
        ASSERT_TRUE(RunUntil([] { return engine::RoomClient::Main().state() == ClientState::Joining; }));
        // Asks again for the room whose join is already on its way.
        ChangeRoomTo(ROOMS::EXPO_HALL);
        ASSERT_TRUE(JoinedAndSettled("EXPO_HALL"));
    } else {
        ChangeRoomTo(ROOMS::LOBBY);
        // Checked with no frame in between: the request must not even start a change.
        EXPECT_FALSE(session->isChangingRoom());
    }
    // Leaves time for a wrongly started second change to show up in the log.
    Frames(30);
    // While joining, the single disconnect is the one that left the lobby. When already in the
    // room, nothing may be logged at all.
    EXPECT_EQ(Count(log, "Disconnecting"), whileJoining ? 1 : 0);
    EXPECT_EQ(Joins(log), whileJoining ? std::vector<std::string>{"EXPO_HALL"} : std::vector<std::string>{});
    EXPECT_EQ(presence->inits, whileJoining ? 2 : 1);
    EXPECT_EQ(JoinedRoom(), whileJoining ? "EXPO_HALL" : "LOBBY");
}

INSTANTIATE_TEST_SUITE_P(When, SameRoomChangeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WhileJoiningIt" : "InIt"; });

TEST_F(LogInOnPCTest, AFailedJoinIsRetriedAfterOneTwoFourAndEightSecondsThenShownToTheAttendee) {
    // The peer keeps the room closed, so each join the attendee tries is turned down by the
    // server.
    PeerHolds("LOBBY", /*open=*/false);
    StartSession();
    Frames(1);
    // Game times of the failures and of the tries that follow them (the server's answer takes frames of its own).
    std::vector<float> failures, retries;
    engine::LogCapture log;
    engine::Debug::Sink capture;
    // SetSink hands back the sink that was in place, which is the log capture's. The new sink
    // passes every line on to it, so log still fills while the times are noted.
    capture = engine::Debug::SetSink([&](engine::LogType type, std::string_view text) {
        if (text == "Could not joint the LOBBY room") failures.push_back(engine::Time::time());
        if (text == "Trying again to join the LOBBY room") retries.push_back(engine::Time::time());
        if (capture) capture(type, text);
    });
    ChangeRoomTo(ROOMS::LOBBY);
    // The waits add up to 1 + 2 + 4 + 8 = 15 seconds, so 20 leaves room for the server's answers.
    ASSERT_TRUE(RunUntil([&] { return !session->isChangingRoom(); }, 20.0));
    engine::Debug::SetSink(capture);
    // Five attempts have four waits between them. The fifth failure is final and no retry follows
    // it.
    ASSERT_EQ(failures.size(), 5u) << ::testing::PrintToString(log.Texts());
    ASSERT_EQ(retries.size(), 4u);
    const float delays[] = {1, 2, 4, 8};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GE(retries[i] - failures[i], delays[i] - 0.001f) << i;
        // A retry can only start on a frame, so it may come up to a frame after its delay has run
        // out. The half frame more allows for rounding.
        EXPECT_LE(retries[i] - failures[i], delays[i] + 1.5f * kFrame) << i;
    }
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Could not joint the LOBBY room"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "LogInOnPC: gave up joining the LOBBY room after 5 attempts"));
    EXPECT_EQ(notice->text, "Could not join the LOBBY room. Change rooms to try again.");
    EXPECT_FALSE(session->isJoiningVoice());

    // Still on the server in no room (7): the next change leaves first, then joins.
    peer->SetRoomOpen(true);
    Frames(3);
    log.Clear();
    // The same room is asked for again. Having given up, the session must not treat this as a
    // change to a room it is already joining.
    session->ChangeRoom();
    ASSERT_TRUE(JoinedAndSettled("LOBBY"));
    EXPECT_TRUE(log.Contains("Leaving Room"));
    EXPECT_TRUE(log.Contains("Disconnecting"));
    // The notice of the earlier failure is cleared by the successful join.
    EXPECT_EQ(notice->text, "");
}

TEST_F(LogInOnPCTest, AJoinThatSucceedsOnARetryLeavesNoNotice) {
    PeerHolds("LOBBY", /*open=*/false);
    StartSession();
    Frames(1);
    engine::LogCapture log;
    ChangeRoomTo(ROOMS::LOBBY);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Could not joint the LOBBY room"); }));
    // The room opens during the first wait, so the second attempt succeeds and the failure is
    // logged once.
    peer->SetRoomOpen(true);
    ASSERT_TRUE(JoinedAndSettled("LOBBY"));
    EXPECT_EQ(Count(log, "Could not joint the LOBBY room"), 1);
    EXPECT_EQ(notice->text, "");
}

TEST_F(LogInOnPCTest, VoiceIsJoinedOnlyOnceTheLocalPresenceObjectExists) {
    StartSession();
    // Keeps the fixture from making the presence object on joining, so the test decides when it
    // appears.
    presence->makePresence = false;
    engine::LogCapture log;
    ChangeRoomTo(ROOMS::LOBBY);
    ASSERT_TRUE(JoinedAndSettled("LOBBY"));
    Frames(30);
    // The voice routine is running but waiting: it has not begun to connect even after 30 frames.
    EXPECT_TRUE(session->isJoiningVoice());
    EXPECT_FALSE(log.Contains("Audio Connecting"));
    EXPECT_NE(engine::VoiceClient::Main().state(), ClientState::Joined);
    // An object with the right name is enough to let the routine go on.
    engine::GameObject::Create(IRelayPlayer::kLocalName);
    ASSERT_TRUE(RunUntil([] { return engine::VoiceClient::Main().state() == ClientState::Joined; }));
    EXPECT_EQ(Count(log, "Audio Connecting"), 1);
}

TEST_F(LogInOnPCTest, ARoomChangeEndsTheVoiceRoutineOfTheRoomLeft) {
    StartSession();
    presence->makePresence = false;
    ChangeRoomTo(ROOMS::LOBBY);
    ASSERT_TRUE(JoinedAndSettled("LOBBY"));
    ASSERT_TRUE(session->isJoiningVoice());
    engine::LogCapture log;
    ChangeRoomTo(ROOMS::EXPO_HALL);
    // No frame has run since the request, so the old routine is ended by the request itself and
    // not later in the change.
    EXPECT_FALSE(session->isJoiningVoice());
    // Had the lobby's routine gone on, it would connect voice now, mid-change.
    engine::GameObject::Create(IRelayPlayer::kLocalName);
    ASSERT_TRUE(JoinedAndSettled("EXPO_HALL"));
    ASSERT_TRUE(RunUntil([] { return engine::VoiceClient::Main().state() == ClientState::Joined; }));
    // One connection, made for the new room. A surviving lobby routine would have added a second.
    EXPECT_EQ(Count(log, "Audio Connecting"), 1);
}

TEST_F(LogInOnPCTest, VoiceFollowsARoomChange) {
    StartSession();
    ChangeRoomTo(ROOMS::LOBBY);
    ASSERT_TRUE(JoinedAndSettled("LOBBY"));
    ASSERT_TRUE(RunUntil([] { return engine::VoiceClient::Main().state() == ClientState::Joined; }));
    ChangeRoomTo(ROOMS::EXPO_HALL);
    ASSERT_TRUE(JoinedAndSettled("EXPO_HALL"));
    // The voice client's state alone could still be that of the lobby's connection, so the routine
    // must have finished too.
    ASSERT_TRUE(RunUntil(
        [&] { return !session->isJoiningVoice() && engine::VoiceClient::Main().state() == ClientState::Joined; }));
}

TEST_F(LogInOnPCTest, AnAutoStartedStarterJoinsDefaultAndTheFirstChangeLeavesIt) {
    engine::LogCapture log;
    StartSession(/*signIn=*/false, /*autoStart=*/true);
    // With auto-start the starter joins by itself before any room is asked for, using "default" as
    // both room and lobby name.
    ASSERT_TRUE(JoinedAndSettled("default"));
    EXPECT_EQ(engine::RoomClient::Main().CurrentRoom()->lobby, "default");
    ChangeRoomTo(ROOMS::LOBBY);
    ASSERT_TRUE(JoinedAndSettled("LOBBY"));
    EXPECT_EQ(Joins(log), (std::vector<std::string>{"default", "LOBBY"}));
}

} // namespace
