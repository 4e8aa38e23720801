/*
 * Drives the room loader through small fake rooms and checks what each move leaves behind: the
 * loaded scenes, the avatar's position, the network rooms joined, the main camera and the
 * messengers on doors. The fixture registers a builder for each room, a test asks the loader for a
 * room and lets the load finish, and then it reads the loader, the recorded joins and the scene
 * list. Tests about requests made during a load call the loader directly and settle later, because
 * the state in between is what they look at.
 */
#include "venue/RoomLoader.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "venue/DoorMessenger.h"
#include "venue/LobbyRoomLoader.h"
#include "venue/support/VenueFixture.h"

namespace {

using ROOMS = RoomLoader::ROOMS;

// The builders run when a room loads, not when it is registered. The lobby's builder reads
// backSpawn through the captured fixture, so a test may still change the flag after SetUp, as long
// as it does so before the lobby is loaded.
class RoomLoaderTest : public vqtest::VenueTest {
protected:
    void SetUp() override {
        VenueTest::SetUp();
        RegisterRoom("LOBBY", [this] {
            Spawn("EntranceSpawn", {0, 0, -5}, {0, 90, 0});
            // A spawn named after the room the avatar comes from. It lies apart from the entrance,
            // so the final position alone tells which of the two was used.
            if (backSpawn) Spawn("EXPO_HALLSpawn", {0, 0, 10}, {0, 180, 0});
            engine::GameObject::Create("LobbyDoor")->tag = "EXPO_HALL";
        });
        for (const char* room : {"EXPO_HALL", "COCKTAIL_LOUNGE", "PRACTICE_ROOM", "MEETING_ROOM"})
            RegisterRoom(room, [] { Spawn("EntranceSpawn", {1, 0, 2}); });
        // This room has an entrance as well, at a place no other room uses. An avatar that ends at
        // (7, 0, 7) would show that the committee room had placed it.
        RegisterRoom("COMMITTEE_MEETING", [] { Spawn("EntranceSpawn", {7, 0, 7}); });
    }
    // Requests a room and lets the load finish. Use LoadNewRoom directly where the state during a
    // load matters.
    void GoTo(ROOMS room) {
        loader->LoadNewRoom(room);
        Settle();
    }
    engine::Vector3 at() const { return humanoid->transform()->position(); }
    // Returns -1 when there is no lobby door at all, so an expected 0 still proves that the lobby
    // was built and its door left without a messenger.
    int lobbyDoorMessengers() const {
        engine::GameObject* door = engine::GameObject::Find("LobbyDoor");
        return door ? static_cast<int>(door->GetComponents<DoorMessenger>().size()) : -1;
    }
    bool backSpawn = true;
};

TEST_F(RoomLoaderTest, FirstLobbyLoadPlacesOnTheEntranceJoinsAndAssignsTheLobbyDoors) {
    GoTo(ROOMS::LOBBY);
    EXPECT_EQ(loader->currentRoom, ROOMS::LOBBY);
    EXPECT_EQ(at(), engine::Vector3(0, 0, -5));
    EXPECT_NEAR(humanoid->transform()->localEulerAngles().y, 90, 1e-3);
    // The list holds the whole history of joins, so comparing all of it also rules out a second or
    // an extra join.
    EXPECT_EQ(driver->rooms, (std::vector<std::string>{"LOBBY"}));
    EXPECT_EQ(lobbyDoorMessengers(), 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "LOBBY");
    EXPECT_EQ(avatar->control.calibrations, 1);
}

// The planning camera comes first among the tagged ones; the attendee's own
// camera is the main one from their first room until the entrance.
TEST_F(RoomLoaderTest, InARoomTheAttendeesCameraIsTheMainOneAndAtTheEntranceThePlanningOneAgain) {
    RegisterRoom("ENTRANCE", [] {});
    engine::GameObject* planning = engine::GameObject::Create("MainCamera");
    planning->tag = engine::Camera::kMainCameraTag;
    engine::Camera* overview = planning->AddComponent<engine::Camera>();
    engine::GameObject* eyes = engine::GameObject::Create("First Person Camera");
    eyes->tag = engine::Camera::kMainCameraTag;
    engine::Camera* attendee = eyes->AddComponent<engine::Camera>();
    avatar->eyes = eyes->transform();
    // Both cameras carry the main tag here and the first one created wins. Without this check the
    // later switch to the attendee's camera would prove nothing.
    ASSERT_EQ(engine::Camera::main(), overview);
    GoTo(ROOMS::LOBBY);
    EXPECT_EQ(engine::Camera::main(), attendee);
    GoTo(ROOMS::EXPO_HALL);
    EXPECT_EQ(engine::Camera::main(), attendee);
    GoTo(ROOMS::ENTRANCE);
    EXPECT_EQ(engine::Camera::main(), overview);
    GoTo(ROOMS::MEETING_ROOM);
    EXPECT_EQ(engine::Camera::main(), attendee);
    // The loader is destroyed while the avatar is still in a room, so the planning camera has to
    // come back through its destruction and not through a move to the entrance.
    engine::Object::DestroyImmediate(loader->gameObject());
    EXPECT_EQ(engine::Camera::main(), overview);
}

// The first two calls have no frames between them, which covers a room still loading; the third
// comes after settling, which covers a loaded one. One recorded join shows that both repeats were
// dropped.
TEST_F(RoomLoaderTest, TheSameRoomDoesNothingWhileLoadedOrLoading) {
    loader->LoadNewRoom(ROOMS::LOBBY);
    loader->LoadNewRoom(ROOMS::LOBBY); // a second door to the room being loaded
    Settle();
    loader->LoadNewRoom(ROOMS::LOBBY);
    Settle();
    EXPECT_EQ(driver->rooms, (std::vector<std::string>{"LOBBY"}));
}

TEST_F(RoomLoaderTest, TheLobbyFromOneOfItsAreasIsLoadedAgain) {
    GoTo(ROOMS::LOBBY);
    // Moving to an area changes the current room and joins its network room but adds no scene. The
    // next request for the lobby therefore differs from the current room and is carried out,
    // replacing the old lobby scene.
    loader->Transition(ROOMS::LOBBY_SITTING);
    GoTo(ROOMS::LOBBY);
    EXPECT_EQ(loader->currentRoom, ROOMS::LOBBY);
    EXPECT_EQ(driver->rooms, (std::vector<std::string>{"LOBBY", "LOBBY_SITTING", "LOBBY"}));
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2); // the main scene and one lobby
}

// The current room is an area when the avatar leaves, yet the scene to unload bears the hall's
// name. previousRoom keeps the area itself, not the hall it belongs to.
TEST_F(RoomLoaderTest, LeavingAnExpoHallAreaUnloadsTheExpoHall) {
    GoTo(ROOMS::EXPO_HALL);
    loader->Transition(ROOMS::EXPO_HALL_AREA3);
    GoTo(ROOMS::LOBBY);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("EXPO_HALL"), nullptr);
    EXPECT_NE(engine::SceneManager::GetSceneByName("LOBBY"), nullptr);
    EXPECT_EQ(loader->previousRoom, ROOMS::EXPO_HALL_AREA3);
}

// One way into the lobby: the room left behind, whether the lobby has a spawn for the hall, and
// the position, room, network room and number of door messengers that must result.
struct Arrival {
    const char* name;
    ROOMS from;
    bool backSpawn;
    engine::Vector3 expectedAt;
    ROOMS expectedRoom;
    const char* expectedNetworkRoom;
    int lobbyMessengers;
};

class ArrivalTest : public RoomLoaderTest, public ::testing::WithParamInterface<Arrival> {};

TEST_P(ArrivalTest, PlacesTheAvatarAndJoinsTheNetworkRoom) {
    const Arrival& c = GetParam();
    backSpawn = c.backSpawn;
    humanoid->transform()->SetPosition({3, 0, 3});
    GoTo(c.from);
    // The first room may have put the avatar on its own entrance, (1, 0, 2) for the hall. Moving
    // it away again means the position checked below can only come from the lobby load.
    humanoid->transform()->SetPosition({3, 0, 3});
    GoTo(ROOMS::LOBBY);
    EXPECT_EQ(at(), c.expectedAt);
    EXPECT_EQ(loader->currentRoom, c.expectedRoom);
    EXPECT_EQ(driver->rooms.back(), c.expectedNetworkRoom);
    EXPECT_EQ(lobbyDoorMessengers(), c.lobbyMessengers);
}

// With its spawn present, an arrival from the hall lands at (0, 0, 10), counts as LOBBY_DOORS and
// leaves the door without a messenger. Without a matching spawn the entrance at (0, 0, -5) is
// used. The committee row keeps the hall's spawn, which shows that a spawn for another room is not
// taken.
INSTANTIATE_TEST_SUITE_P(
    Rooms, ArrivalTest,
    ::testing::Values(
        Arrival{"FromTheExpoHallOnItsSpawn", ROOMS::EXPO_HALL, true, {0, 0, 10}, ROOMS::LOBBY_DOORS, "LOBBY_DOORS", 0},
        Arrival{"FromTheExpoHallWithoutItsSpawn", ROOMS::EXPO_HALL, false, {0, 0, -5}, ROOMS::LOBBY, "LOBBY", 1},
        Arrival{"FromTheCommitteeRoomWithoutItsSpawn",
                ROOMS::COMMITTEE_MEETING,
                true,
                {0, 0, -5},
                ROOMS::LOBBY,
                "LOBBY",
                1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoomLoaderTest, RoomsWithAnEntrancePlaceTheAvatarTheCommitteeRoomLeavesIt) {
    GoTo(ROOMS::LOBBY);
    humanoid->transform()->SetPosition({3, 0, 3});
    GoTo(ROOMS::EXPO_HALL);
    EXPECT_EQ(at(), engine::Vector3(1, 0, 2));
    GoTo(ROOMS::LOBBY);
    humanoid->transform()->SetPosition({3, 0, 3});
    GoTo(ROOMS::COMMITTEE_MEETING);
    EXPECT_EQ(at(), engine::Vector3(3, 0, 3));
    EXPECT_NE(engine::SceneManager::GetSceneByName("COMMITTEE_MEETING"), nullptr);
    EXPECT_EQ(driver->rooms.back(), "COMMITTEE_MEETING");
}

TEST_F(RoomLoaderTest, RequestsDuringALoadWaitAndTheNewestWins) {
    GoTo(ROOMS::LOBBY);
    loader->LoadNewRoom(ROOMS::EXPO_HALL);
    loader->LoadNewRoom(ROOMS::COCKTAIL_LOUNGE);
    loader->LoadNewRoom(ROOMS::PRACTICE_ROOM);
    // The current room changes as soon as the request is accepted, before the scene has loaded.
    // Later requests share one waiting place, so PRACTICE_ROOM replaces COCKTAIL_LOUNGE, which is
    // never loaded or joined.
    EXPECT_EQ(loader->currentRoom, ROOMS::EXPO_HALL);
    EXPECT_EQ(loader->queuedRoom(), ROOMS::PRACTICE_ROOM);
    Settle();
    EXPECT_EQ(loader->currentRoom, ROOMS::PRACTICE_ROOM);
    EXPECT_EQ(driver->rooms, (std::vector<std::string>{"LOBBY", "EXPO_HALL", "PRACTICE_ROOM"}));
    EXPECT_EQ(engine::SceneManager::GetSceneByName("EXPO_HALL"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("COCKTAIL_LOUNGE"), nullptr);
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
}

TEST_F(RoomLoaderTest, WhatARoomBuiltGoesWithItsScene) {
    GoTo(ROOMS::EXPO_HALL);
    engine::GameObject* built = engine::GameObject::Create("BuiltDoor");
    built->transform()->SetParent(Jobsite()->transform(), false);
    // The object hangs under the jobsite, so it needs this call to be tied to the hall's scene.
    // The reference turns false once the object is destroyed, which is how the test sees it go.
    loader->KeepWithRoomScene(built);
    engine::Ref<engine::GameObject> ref = built;
    GoTo(ROOMS::LOBBY);
    EXPECT_FALSE(ref);
}

TEST_F(RoomLoaderTest, ABuiltLobbysDoorsGetOneMessengerEach) {
    // Replaces the fixture's lobby with one that LobbyRoomLoader builds, so the doors come from
    // the real builder and could be given messengers both there and by the room loader.
    RegisterRoom("LOBBY", [] {
        Spawn("EntranceSpawn", {});
        engine::GameObject::Create("Loader")->AddComponent<LobbyRoomLoader>();
    });
    GoTo(ROOMS::LOBBY);
    engine::GameObject* lobby = Jobsite()->transform()->GetChild(0)->gameObject();
    auto doors = lobby->GetComponentsInChildren<DoorMessenger>(true);
    ASSERT_EQ(doors.size(), 8u);
    for (DoorMessenger* door : doors) EXPECT_EQ(door->gameObject()->GetComponents<DoorMessenger>().size(), 1u);
}

TEST_F(RoomLoaderTest, AllowMapOnlyInTheExpoHallAndItsAreas) {
    for (auto [room, allowed] : std::vector<std::pair<ROOMS, bool>>{{ROOMS::EXPO_HALL, true},
                                                                    {ROOMS::EXPO_HALL_AREA2, true},
                                                                    {ROOMS::LOBBY_DOORS, false},
                                                                    {ROOMS::LOBBY, false}}) {
        // Sets the field without loading anything, since the answer follows from the current room
        // alone.
        loader->currentRoom = room;
        EXPECT_EQ(loader->AllowMap(), allowed) << RoomLoader::Name(room);
    }
}

TEST_F(RoomLoaderTest, DoorAssignmentsByName) {
    engine::GameObject* room = engine::GameObject::Create("Room");
    auto child = [&](const std::string& name, engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        return go;
    };
    engine::GameObject* meeting = child("MEETING_ROOM_Door", room->transform());
    meeting->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 0.5f});
    engine::GameObject* entrance = child("ENTRANCE_Gate", room->transform());
    // Two levels below the room, so a search through direct children only would miss this door.
    engine::GameObject* nested =
        child("EXPO_HALL_Door", child("Wing", child("Block", room->transform())->transform())->transform());
    engine::GameObject* placed = child("COCKTAIL_LOUNGE_Door", room->transform());
    auto* own = placed->AddComponent<DoorMessenger>();
    // The messenger's room differs from the one in the object's name on purpose: an assignment by
    // name that overwrote it would show as COCKTAIL_LOUNGE.
    own->room = ROOMS::PRACTICE_ROOM;

    loader->CreateDoorAssignments(room->transform());

    auto* m = meeting->GetComponent<DoorMessenger>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->room, ROOMS::MEETING_ROOM);
    // Only the width changes, from 1 to 3; height and depth keep the values set above.
    EXPECT_EQ(meeting->GetComponent<engine::BoxCollider>()->size(), engine::Vector3(3, 2, 0.5f));
    ASSERT_NE(meeting->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(meeting->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(meeting->GetComponent<engine::Rigidbody>()->useGravity());
    EXPECT_EQ(meeting->tag, "HumanoidCollidable");

    // The entrance gate becomes an obstacle with a body and a tag like the meeting door, but leads
    // nowhere through a messenger.
    EXPECT_EQ(entrance->GetComponent<DoorMessenger>(), nullptr);
    EXPECT_NE(entrance->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(entrance->tag, "HumanoidCollidable");

    ASSERT_NE(nested->GetComponent<DoorMessenger>(), nullptr);
    EXPECT_EQ(nested->GetComponent<DoorMessenger>()->room, ROOMS::EXPO_HALL);
    // The hall's door is tagged with its room instead of the obstacle tag, and it is given the
    // collider it was created without.
    EXPECT_EQ(nested->tag, "EXPO_HALL");
    EXPECT_NE(nested->GetComponent<engine::BoxCollider>(), nullptr);

    // A door with its own messenger keeps it, and the lobby step adds none beside it.
    EXPECT_EQ(placed->GetComponents<DoorMessenger>().size(), 1u);
    EXPECT_EQ(own->room, ROOMS::PRACTICE_ROOM);
}

} // namespace
