/*
 * Checks who may take a chair, sofa or podium, and what changes when they do: the recorded seating
 * calls, the seat's occupied flag and tag, and whether the avatar may walk. A test makes a bare
 * seat, sets the room, the signed-in role or the keys, and then calls the seat's mouse or trigger
 * handler directly, without pointer or physics. The venue settings are shared, so the fixture
 * saves them at the start and puts them back at the end.
 */
#include "core/DoNotDestroyData.h"
#include "core/GlobalInputController.h"
#include "core/UserInfo.h"
#include "engine/core/Debug.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "venue/IxoSitInChair.h"
#include "venue/IxoSitInSofa.h"
#include "venue/IxoStandAtPodium.h"
#include "venue/VenueSettings.h"
#include "venue/support/VenueFixture.h"

namespace {

using ROOMS = RoomLoader::ROOMS;

class SeatsTest : public vqtest::VenueTest {
protected:
    void SetUp() override {
        VenueTest::SetUp();
        input = &engine::ScriptedInput::Install();
        savedSettings = VenueSettings::Current();
    }
    void TearDown() override {
        VenueSettings::Current() = savedSettings;
        VenueTest::TearDown();
    }
    // The seat component goes on last, when the position, the marker child and the trigger
    // collider are already there. The marker is child 0, which the podium and sofa tests read
    // back.
    template <class Seat>
    Seat* MakeSeat(engine::Vector3 at) {
        engine::GameObject* seat = engine::GameObject::Create("Seat");
        seat->transform()->SetPosition(at);
        engine::GameObject::Create("Marker")->transform()->SetParent(seat->transform(), false);
        seat->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        return seat->AddComponent<Seat>();
    }
    void SignIn(int role) {
        auto info = std::make_shared<UserInfo>();
        info->Role = role;
        DoNotDestroyData::Instance()->SaveUserInfo(info);
    }
    // Builds another attendee as the seats see one: a collider on a child with the centre name,
    // under an object with the remote player's name.
    engine::BoxCollider* RemoteCentre() {
        engine::GameObject* player = engine::GameObject::Create(IRelayPlayer::kRemoteName);
        engine::GameObject* centre = engine::GameObject::Create(IRelayPlayer::kCenterColliderName);
        centre->transform()->SetParent(player->transform(), false);
        return centre->AddComponent<engine::BoxCollider>();
    }
    void Click(engine::Behaviour* seat) { seat->OnMouseDown(); }
    engine::ScriptedInput* input = nullptr;
    VenueSettings savedSettings;
};

TEST_F(SeatsTest, AChairIsAnObstacleUntilTaken) {
    auto* chair = MakeSeat<IxoSitInChair>({});
    EXPECT_EQ(chair->gameObject()->tag, "HumanoidCollidable");
    EXPECT_EQ(chair->gameObject()->layer(), SeatRules::kLookAt3DLayer);
    // The chair shifts itself by this offset when the component is added. It was made at the
    // origin without a parent, so the local position is the offset alone.
    EXPECT_EQ(chair->transform()->localPosition(), engine::Vector3(-0.07f, -0.357f, 0));
}

struct Reach {
    const char* name;
    ROOMS room;
    float distance;
    bool seats;
};

class ChairReachTest : public SeatsTest, public ::testing::WithParamInterface<Reach> {};

TEST_P(ChairReachTest, ClicksSeatWithinFiveMetresOutsideTheMeetingRoom) {
    loader->currentRoom = GetParam().room;
    auto* chair = MakeSeat<IxoSitInChair>({GetParam().distance, 0, 0});
    // Adding the component has moved the chair, so the row's exact distance is set again before
    // the click.
    chair->transform()->SetPosition({GetParam().distance, 0, 0});
    Click(chair);
    // A refused click must leave no trace: no seating call, not occupied, and still tagged as an
    // obstacle. An accepted one changes all three.
    EXPECT_EQ(!seats->seats.empty(), GetParam().seats);
    EXPECT_EQ(chair->isOccupied, GetParam().seats);
    EXPECT_EQ(chair->gameObject()->tag, GetParam().seats ? "Untagged" : "HumanoidCollidable");
}

INSTANTIATE_TEST_SUITE_P(Rooms, ChairReachTest,
                         ::testing::Values(Reach{"LobbySixMetres", ROOMS::LOBBY, 6, false},
                                           Reach{"LobbyFourMetres", ROOMS::LOBBY, 4, true},
                                           Reach{"MeetingRoomFarAway", ROOMS::MEETING_ROOM, 40, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One try at changing chairs: the role signed in, whether the executive key is down, and whether
// walking must stay locked afterwards.
struct Move {
    const char* name;
    int signedInRole; // -1: nobody
    bool keyHeld;
    bool walkingLocked;
};

class MeetingMoveTest : public SeatsTest, public ::testing::WithParamInterface<Move> {};

// A seated attendee moves between meeting chairs with walking locked; only a
// signed-in host holding the executive key moves freely.
TEST_P(MeetingMoveTest, MovingToAnotherMeetingChair) {
    // Role 2 is the only host role, so role 0 and nobody signed in both count as ordinary
    // attendees.
    VenueSettings::Current().hostRoles = {2};
    if (GetParam().signedInRole >= 0) SignIn(GetParam().signedInRole);
    loader->currentRoom = ROOMS::MEETING_ROOM;
    avatar->behaviours.inMeetingSeat = true;
    input->SetKey(engine::KeyCode::LeftControl, GetParam().keyHeld);
    // The key is set before this frame so that it counts as held when the click comes.
    Frames(1);
    auto* chair = MakeSeat<IxoSitInChair>({3, 0, 0});
    Click(chair);
    // The avatar is seated in all four rows. The key and the role decide only whether walking is
    // freed and the meeting seat flag cleared.
    EXPECT_EQ(seats->seats.size(), 1u);
    EXPECT_EQ(avatar->movement.gates, !GetParam().walkingLocked);
    EXPECT_EQ(avatar->behaviours.inMeetingSeat, GetParam().walkingLocked);
    input->SetKey(engine::KeyCode::LeftControl, false);
}

INSTANTIATE_TEST_SUITE_P(Keys, MeetingMoveTest,
                         ::testing::Values(Move{"NoKey", 2, false, true}, Move{"HostWithKey", 2, true, false},
                                           Move{"AttendeeWithKey", 0, true, true},
                                           Move{"NobodySignedInWithKey", -1, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SeatsTest, ThePodiumTakesOnlyAHostWithTheKey) {
    auto* podium = MakeSeat<IxoStandAtPodium>({20, 0, 0});
    podium->Init(ROOMS::MEETING_ROOM);
    // Init moves the marker below the podium, not the podium itself.
    EXPECT_EQ(podium->transform()->GetChild(0)->localPosition(), engine::Vector3(0.53f, -1.127f, 0));
    avatar->behaviours.inMeetingSeat = true;
    engine::LogCapture log;
    Click(podium);
    EXPECT_FALSE(log.Contains("Podium:")); // a plain click is no request
    input->SetKey(engine::KeyCode::LeftControl, true);
    Frames(1);
    Click(podium); // the key alone, without the host role (the default setting names none)
    EXPECT_TRUE(seats->podiums.empty());
    EXPECT_TRUE(log.Contains("Podium: the executive key opens it for hosts only; nobody is signed in"));
    // Someone is signed in now, but with a role that is not listed, so the refusal has to give a
    // different reason from the one above.
    VenueSettings::Current().hostRoles = {7};
    SignIn(2);
    Click(podium);
    EXPECT_TRUE(seats->podiums.empty());
    EXPECT_TRUE(log.Contains("Podium: the executive key opens it for hosts only; this attendee's role 2 is not a "
                             "host role"));
    // Only the setting changes and the same attendee is let in, which shows that host roles are
    // read at the click and not when the podium is made or the attendee signs in.
    VenueSettings::Current().hostRoles = {2};
    Click(podium);
    EXPECT_EQ(seats->podiums.size(), 1u);
    EXPECT_FALSE(avatar->behaviours.inMeetingSeat);
    EXPECT_EQ(podium->gameObject()->tag, "Untagged");
    input->SetKey(engine::KeyCode::LeftControl, false);
}

TEST_F(SeatsTest, ASofaIsNotOfferedWhileAnyoneSitsOnIt) {
    auto* sofa = MakeSeat<IxoSitInSofa>({1, 0, 0});
    sofa->Init(ROOMS::COCKTAIL_LOUNGE);
    EXPECT_EQ(sofa->transform()->GetChild(0)->localPosition(), engine::Vector3());
    engine::BoxCollider* remote = RemoteCentre();
    // A remote attendee on the sofa blocks both ways in, the click and the teleport. Once the same
    // collider leaves, a click seats the avatar again.
    sofa->OnTriggerEnter(remote);
    EXPECT_TRUE(sofa->isOccupied);
    Click(sofa);
    sofa->TeleportToSeat(); // the gaze's way in asks too
    EXPECT_TRUE(seats->seats.empty());
    sofa->OnTriggerExit(remote);
    EXPECT_FALSE(sofa->isOccupied);
    Click(sofa);
    EXPECT_EQ(seats->seats.size(), 1u);
}

TEST_F(SeatsTest, ClicksInThePhoneViewerAreIgnored) {
    // The chair is one metre away and free, so a click would seat the avatar here if the viewer
    // mode did not stop it.
    loader->currentRoom = ROOMS::LOBBY;
    GlobalInputController::Instance()->isCardboardMode = true;
    auto* chair = MakeSeat<IxoSitInChair>({1, 0, 0});
    Click(chair);
    EXPECT_TRUE(seats->seats.empty());
    chair->TeleportToSeat(); // seating then comes through the gaze
    EXPECT_EQ(seats->seats.size(), 1u);
}

TEST_F(SeatsTest, CentreCollidersOccupyMeetingChairs) {
    loader->currentRoom = ROOMS::MEETING_ROOM;
    auto* chair = MakeSeat<IxoSitInChair>({});
    engine::BoxCollider* remote = RemoteCentre();
    // A remote attendee's centre takes the chair just as a click does, including the tag. Leaving
    // must undo both, or the chair would stay taken and would no longer be an obstacle.
    chair->OnTriggerEnter(remote);
    EXPECT_TRUE(chair->isOccupied);
    EXPECT_EQ(chair->gameObject()->tag, "Untagged");
    chair->OnTriggerExit(remote);
    EXPECT_FALSE(chair->isOccupied);
    EXPECT_EQ(chair->gameObject()->tag, "HumanoidCollidable");
}

} // namespace
