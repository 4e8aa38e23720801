/*
 * Feeds colliders straight into the trigger handlers of doors, room zones and relay volumes, then
 * checks which room the loader ends up in. The fixture supplies two colliders on the humanoid and,
 * on request, a separate local presence with a centre collider. Doors and the zone's loading gate
 * react to the humanoid's colliders, while crossings and volumes react to the presence's. Loader
 * and avatar state is shared through the base fixture, so a test sets the starting room before it
 * fires a trigger.
 */
#include "engine/physics/BoxCollider.h"
#include "venue/DoorMessenger.h"
#include "venue/RelayRoomZone.h"
#include "venue/RoomZone.h"
#include "venue/ScheduleItem.h"
#include "venue/support/VenueFixture.h"

namespace {

using ROOMS = RoomLoader::ROOMS;

class DoorsAndZonesTest : public vqtest::VenueTest {
protected:
    void SetUp() override {
        VenueTest::SetUp();
        for (const char* room : {"LOBBY", "EXPO_HALL", "MEETING_ROOM"})
            RegisterRoom(room, [] { Spawn("EntranceSpawn", {}); });
        // Two colliders, because the zone test enters with the front one and leaves with the back
        // one.
        probe = Collider("FrontCollider", humanoid);
        back = Collider("BackCollider", humanoid);
    }
    // Makes a new trigger collider on every call, so the same name can hang under different
    // parents. The tests on remote avatars depend on that: only the parent tells their collider
    // from the local one. A null parent leaves the object at the scene root.
    static engine::BoxCollider* Collider(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        return box;
    }
    // The local presence, with its centre collider.
    engine::BoxCollider* Presence(bool positionLoaded) {
        // The presence is an object of its own, not a child of the humanoid. The relay gets the
        // object and its loaded flag separately, so a test can have a presence that exists but has
        // no position yet.
        engine::GameObject* player = engine::GameObject::Create(IRelayPlayer::kLocalName);
        avatar->relay.object = player;
        avatar->relay.loaded = positionLoaded;
        return Collider(IRelayPlayer::kCenterColliderName, player);
    }
    // Without a parent the door stands at the root. The meeting-room test passes one because the
    // door's place among its siblings matters there.
    DoorMessenger* Door(ROOMS room, engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create("Door");
        if (parent) go->transform()->SetParent(parent, false);
        auto* door = go->AddComponent<DoorMessenger>();
        door->room = room;
        return door;
    }
    engine::BoxCollider* probe = nullptr;
    engine::BoxCollider* back = nullptr;
};

// Both colliders are called FrontCollider, so the name is not enough to open the door. ENTRANCE is
// the room the loader starts in, and finding it unchanged shows that the remote collider was
// ignored.
TEST_F(DoorsAndZonesTest, OnlyTheLocalAvatarOpensADoor) {
    DoorMessenger* door = Door(ROOMS::EXPO_HALL);
    engine::GameObject* remote = engine::GameObject::Create("RemoteAvatar");
    door->OnTriggerEnter(Collider("FrontCollider", remote));
    EXPECT_EQ(loader->currentRoom, ROOMS::ENTRANCE);
    door->OnTriggerEnter(probe);
    EXPECT_EQ(loader->currentRoom, ROOMS::EXPO_HALL);
}

TEST_F(DoorsAndZonesTest, AMeetingRoomDoorShowsThePanelAndLoadsOnConfirmation) {
    auto* panel = engine::GameObject::Create("MeetingRoomHud")->AddComponent<vqtest::RecordingPanel>();
    engine::GameObject* doors = engine::GameObject::Create("Doors");
    // Three doors go in first, so the meeting-room door is the fourth child, with index 3. That is
    // the number expected below as meetingRoomID and at the end of MEETING_ROOM3.
    for (int i = 0; i < 3; ++i) Door(ROOMS::LOBBY, doors->transform());
    DoorMessenger* fourth = Door(ROOMS::MEETING_ROOM, doors->transform());
    fourth->sessionType = RoomLoader::SessionType::KEYNOTE;
    fourth->videoURL = "http://127.0.0.1/keynote.mp4";
    auto* item = fourth->gameObject()->AddComponent<ScheduleItem>();
    // Four different values, so that two swapped fields would show in the comparison at the end.
    item->playVideoMonth = 3, item->playVideoDay = 5, item->playVideoHour = 14, item->playVideoMinute = 30;

    // Touching this door only shows the panel; the loader stays at ENTRANCE until EnterRoom
    // arrives.
    fourth->OnTriggerEnter(probe);
    EXPECT_EQ(panel->shown, (std::vector<bool>{true}));
    EXPECT_EQ(loader->currentRoom, ROOMS::ENTRANCE);

    // Sent by name, so the string has to match the method that the next test calls directly.
    fourth->gameObject()->SendMessage("EnterRoom");
    EXPECT_EQ(fourth->meetingRoomID, 3);
    EXPECT_EQ(loader->meetingRoomID, 3);
    EXPECT_EQ(loader->sessionType, RoomLoader::SessionType::KEYNOTE);
    EXPECT_EQ(loader->meetingRoomVideoURL, "http://127.0.0.1/keynote.mp4");
    EXPECT_TRUE(avatar->behaviours.inSeat);
    EXPECT_EQ(loader->currentRoom, ROOMS::MEETING_ROOM);
    // Any text will do: it gives the exit something to clear.
    avatar->notice = "x";
    fourth->OnTriggerExit(probe);
    EXPECT_EQ(avatar->notice, "");
    // The door goes with the lobby; the meeting keeps its moments.
    engine::Object::DestroyImmediate(doors);
    // The ScheduleItem sat on a door under the destroyed parent, so these values can only come
    // from something the loader keeps for itself.
    ASSERT_TRUE(loader->meetingRoomScheduleItem);
    const ScheduleItem& kept = *loader->meetingRoomScheduleItem;
    EXPECT_EQ(std::vector<int>({kept.playVideoMonth, kept.playVideoDay, kept.playVideoHour, kept.playVideoMinute}),
              std::vector<int>({3, 5, 14, 30}));
    Settle();
    EXPECT_EQ(driver->rooms.back(), "MEETING_ROOM3");
}

// The door still switches rooms, but the meeting details and the seated flag belong to
// meeting-room doors. The URL is set so that a stray copy would be noticed.
TEST_F(DoorsAndZonesTest, EnterRoomOnAnotherDoorWritesNothingIntoTheLoader) {
    DoorMessenger* door = Door(ROOMS::EXPO_HALL);
    door->videoURL = "ignored";
    door->EnterRoom();
    EXPECT_EQ(loader->currentRoom, ROOMS::EXPO_HALL);
    EXPECT_EQ(loader->meetingRoomVideoURL, "");
    EXPECT_FALSE(avatar->behaviours.inSeat);
}

// The zone's tag is the barrier. It stays HumanoidCollidable while there is no local presence,
// becomes Untagged once there is one, and comes back when the back collider leaves.
TEST_F(DoorsAndZonesTest, AZoneHoldsTheAvatarBackUntilThePresenceIsThere) {
    engine::GameObject* go = engine::GameObject::Create("Zone");
    go->tag = "HumanoidCollidable";
    auto* zone = go->AddComponent<RoomZone>();
    zone->enterRoom = ROOMS::LOBBY_SITTING;
    zone->exitRoom = ROOMS::LOBBY_DOORS;
    // Starts false so that the later true can only have been set during the zone's handling.
    avatar->movement.gates = false;
    zone->OnTriggerEnter(probe);
    EXPECT_EQ(avatar->notice, RoomZone::kAreaLoading);
    EXPECT_EQ(std::string(RoomZone::kAreaLoading), "Area Loading\nPlease Wait...");
    EXPECT_EQ(go->tag, "HumanoidCollidable");
    zone->OnTriggerStay(probe);
    EXPECT_EQ(go->tag, "HumanoidCollidable");

    // The presence has no position yet, and the zone lets the avatar through all the same: here
    // its existence is enough.
    Presence(false);
    zone->OnTriggerStay(probe);
    EXPECT_EQ(go->tag, "Untagged");
    EXPECT_EQ(avatar->notice, "");
    EXPECT_TRUE(avatar->movement.gates);
    zone->OnTriggerExit(back);
    EXPECT_EQ(go->tag, "HumanoidCollidable");
}

struct Crossing {
    const char* name;
    ROOMS current;
    ROOMS expected;
};

class ZoneCrossingTest : public DoorsAndZonesTest, public ::testing::WithParamInterface<Crossing> {};

// The outcome depends on the current room. In the sitting area, which is enterRoom, leaving leads
// to exitRoom, LOBBY_DOORS. From the doors or the plain lobby, which is neither side, it leads to
// enterRoom, LOBBY_SITTING.
TEST_P(ZoneCrossingTest, TheCentreColliderLeavingSwitchesToTheOtherSide) {
    auto* zone = engine::GameObject::Create("Zone")->AddComponent<RoomZone>();
    zone->enterRoom = ROOMS::LOBBY_SITTING;
    zone->exitRoom = ROOMS::LOBBY_DOORS;
    engine::BoxCollider* centre = Presence(true);
    loader->currentRoom = GetParam().current;
    // Starts at the origin so that the nudge can be read straight from z.
    humanoid->transform()->SetPosition({});
    zone->OnTriggerExit(centre);
    EXPECT_EQ(loader->currentRoom, GetParam().expected);
    EXPECT_EQ(driver->rooms.back(), RoomLoader::Name(GetParam().expected));
    EXPECT_EQ(zone->gameObject()->tag, "HumanoidCollidable");
    EXPECT_NEAR(humanoid->transform()->position().z, 0.01f, 1e-6); // nudged along its forward axis
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneCrossingTest,
                         ::testing::Values(Crossing{"FromTheSittingArea", ROOMS::LOBBY_SITTING, ROOMS::LOBBY_DOORS},
                                           Crossing{"FromTheDoors", ROOMS::LOBBY_DOORS, ROOMS::LOBBY_SITTING},
                                           Crossing{"FromTheLobby", ROOMS::LOBBY, ROOMS::LOBBY_SITTING}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Volume {
    const char* name;
    ROOMS current;
    bool positionLoaded;
    ROOMS expected;
};

class VolumeTest : public DoorsAndZonesTest, public ::testing::WithParamInterface<Volume> {};

// Entering always records the occupant but does not always switch. Area 2 to area 3 switches; a
// visitor whose room is the hall itself stays there, and so does one whose position has not
// loaded.
TEST_P(VolumeTest, EnteringSwitchesToTheArea) {
    auto* volume = engine::GameObject::Create("Area3")->AddComponent<RelayRoomZone>();
    volume->room = ROOMS::EXPO_HALL_AREA3;
    engine::BoxCollider* centre = Presence(GetParam().positionLoaded);
    loader->currentRoom = GetParam().current;
    volume->OnTriggerEnter(centre);
    EXPECT_EQ(loader->currentRoom, GetParam().expected);
    EXPECT_EQ(volume->occupiedObject.get(), centre->gameObject()); // occupied either way, until left
    volume->OnTriggerExit(centre);
    EXPECT_EQ(volume->occupiedObject.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, VolumeTest,
    ::testing::Values(Volume{"Area3FromTheHallItself", ROOMS::EXPO_HALL, true, ROOMS::EXPO_HALL},
                      Volume{"Area3FromArea2", ROOMS::EXPO_HALL_AREA2, true, ROOMS::EXPO_HALL_AREA3},
                      Volume{"BeforeThePresenceHasItsPosition", ROOMS::EXPO_HALL_AREA2, false, ROOMS::EXPO_HALL_AREA2}),
    [](const auto& info) { return std::string(info.param.name); });

// The remote's collider has the same name as the local centre collider. The empty occupiedObject
// is the telling check, since a local presence is recorded even when the room does not change.
TEST_F(DoorsAndZonesTest, AVolumeIgnoresRemoteAttendees) {
    Presence(true);
    auto* volume = engine::GameObject::Create("Area1")->AddComponent<RelayRoomZone>();
    volume->room = ROOMS::EXPO_HALL_AREA1;
    loader->currentRoom = ROOMS::EXPO_HALL;
    engine::GameObject* remote = engine::GameObject::Create(IRelayPlayer::kRemoteName);
    volume->OnTriggerEnter(Collider(IRelayPlayer::kCenterColliderName, remote));
    EXPECT_EQ(loader->currentRoom, ROOMS::EXPO_HALL);
    EXPECT_EQ(volume->occupiedObject.get(), nullptr);
}

} // namespace
