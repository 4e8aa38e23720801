/*
 * Runs the commands that build the venue's rooms and checks the objects, undo steps and log lines
 * they leave. A test sets the current room on the shared loader, then has a room built either by
 * sending a command as the page does or by adding a room loader component, which builds when it
 * wakes. The results are looked up by name below the Jobsite object. Two tests call the dressing
 * steps directly on small hand-made scenes. Settings, launcher and command log are process-wide,
 * so tests that change them for their own use put them back at the end.
 */
#include "core/GlobalInputController.h"
#include "core/commands/CommandLog.h"
#include "core/commands/CommandRoutes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/io/SystemServices.h"
#include "engine/media/VideoPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Renderer.h"
#include "venue/DoorMessenger.h"
#include "venue/IxoSitInChair.h"
#include "venue/IxoSitInSofa.h"
#include "venue/IxoStandAtPodium.h"
#include "venue/LobbyRoomLoader.h"
#include "venue/MeetingRoomLoader.h"
#include "venue/RoomDressing.h"
#include "venue/VenueSettings.h"
#include "venue/support/VenueFixture.h"

namespace {

using ROOMS = RoomLoader::ROOMS;

class VenueCommandsTest : public vqtest::VenueTest {
protected:
    // Looks only at direct children of the Jobsite and compares the start of the name, so a copy
    // with a suffix is still found. With several matches the first child wins, and null means
    // nothing of that name was built.
    engine::GameObject* Built(const std::string& name) {
        for (engine::Transform* child : Jobsite()->transform()->children())
            if (child->gameObject()->name.rfind(name, 0) == 0) return child->gameObject();
        return nullptr;
    }
    // Each executed command that can be undone counts as one, whether or not it built anything.
    size_t undoCount() const { return commander->ExecutedCommands().size(); }
};

// One row of the hall table: the room set on the loader and what the same message must then build.
struct Hall {
    const char* name;
    ROOMS room;
    const char* built; // template name, or null
    bool footprints;
};

class HallTest : public VenueCommandsTest, public ::testing::WithParamInterface<Hall> {};

TEST_P(HallTest, BuildsTheHallOfTheCurrentRoom) {
    const Hall& c = GetParam();
    loader->currentRoom = c.room;
    // The message is the same for each row and names ExpoHall even for the practice room, so only
    // the loader's current room can account for the different results.
    Send("AddConferenceHall", R"({"Parent":"Jobsite","ID":2,"URL":"ExpoHall","Version":1})");
    if (c.built) {
        engine::GameObject* hall = Built(c.built);
        ASSERT_NE(hall, nullptr);
        EXPECT_EQ(hall->transform()->localPosition(), engine::Vector3());
    } else {
        EXPECT_EQ(Jobsite()->transform()->childCount(), 0);
    }
    EXPECT_EQ(Built("Conference_Hall_Footprints") != nullptr, c.footprints);
    // The loading screen goes with the footprints: on for the expo hall and the practice room, off
    // for the lounge and the lobby.
    EXPECT_EQ(GlobalInputController::Instance()->IsLoading(), c.footprints); // the loading screen
    // The lobby row builds nothing through this command, yet the command still counts as one undo
    // step.
    EXPECT_EQ(undoCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rooms, HallTest,
                         ::testing::Values(Hall{"ExpoHall", ROOMS::EXPO_HALL, "Expo_Hall", true},
                                           Hall{"PracticeRoom", ROOMS::PRACTICE_ROOM, "Practice_Room", true},
                                           Hall{"CocktailLounge", ROOMS::COCKTAIL_LOUNGE, "Cocktail_Lounge", false},
                                           Hall{"Lobby", ROOMS::LOBBY, nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VenueCommandsTest, UndoOfAHallTakesItsFootprintsAndItsSeatsAndDoors) {
    loader->currentRoom = ROOMS::EXPO_HALL;
    Send("AddConferenceHall", R"({"Parent":"Jobsite","ID":2,"URL":"ExpoHall","Version":1})");
    // Ref notices when its object is destroyed and then tests as false; a plain pointer would
    // dangle after the undo.
    engine::Ref<engine::GameObject> hall = Built("Expo_Hall");
    engine::Ref<engine::GameObject> prints = Built("Conference_Hall_Footprints");
    ASSERT_TRUE(hall && prints);
    EXPECT_FALSE(hall->GetComponentsInChildren<IxoSitInChair>().empty());
    commander->UndoLastCommand();
    // The objects are checked after a frame has run, which gives their destruction time to take
    // effect.
    Frames(1);
    EXPECT_FALSE(hall);
    EXPECT_FALSE(prints);
}

TEST_F(VenueCommandsTest, TheLobbyIsDressedByName) {
    loader->currentRoom = ROOMS::LOBBY;
    Send("AddLobby", R"({"Parent":"Jobsite","ID":2,"URL":"ExpoHall","Version":1})");
    engine::GameObject* lobby = Built("Lobby");
    ASSERT_NE(lobby, nullptr);
    // Parts are direct children of the lobby; a missing name would crash the test here, not fail
    // it.
    auto part = [&](const char* name) { return lobby->transform()->Find(name)->gameObject(); };
    // Doors, seats, walls; the carpet stays soft.
    EXPECT_NE(part("EXPO_HALL_Door")->GetComponent<DoorMessenger>(), nullptr);
    engine::GameObject* sofaSeat = part("Sofa_1")->transform()->GetChild(0)->gameObject();
    ASSERT_NE(sofaSeat->GetComponent<IxoSitInSofa>(), nullptr);
    // The seat carries the room it belongs to, here the lobby that was set on the loader.
    EXPECT_EQ(sofaSeat->GetComponent<IxoSitInSofa>()->ROOM, ROOMS::LOBBY);
    // The first child of a dressed seat is its marker, placed relative to the seat.
    EXPECT_EQ(sofaSeat->transform()->GetChild(0)->localPosition(), engine::Vector3(-0.265f, -0.511f, 0));
    EXPECT_NE(part("Couch_1")->transform()->GetChild(0)->gameObject()->GetComponent<IxoSitInSofa>(), nullptr);
    EXPECT_NE(part("Chair_1")->transform()->GetChild(0)->gameObject()->GetComponent<IxoSitInChair>(), nullptr);
    EXPECT_EQ(part("Wall_North")->tag, "HumanoidCollidable");
    EXPECT_NE(part("Wall_North")->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(part("LobbyCarpet")->GetComponent<engine::MeshCollider>(), nullptr);
}

TEST_F(VenueCommandsTest, DressingStepsByNameSubstrings) {
    engine::GameObject* room = engine::GameObject::Create("Room");
    // Makes a child of the room with an optional seat below it, because SeatStep dresses the seat
    // object and not the furniture around it.
    auto child = [&](const std::string& name, bool seat = true) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(room->transform(), false);
        if (seat) engine::GameObject::Create("Seat")->transform()->SetParent(go->transform(), false);
        return go;
    };
    // The name contains both Sofa and Couch. The two rules are applied independently, so one seat
    // ends up with two components and two markers.
    engine::GameObject* both = child("Sofa_Couch");
    engine::GameObject* boxed = child("Cabinet", false);
    boxed->AddComponent<engine::BoxCollider>();
    engine::GameObject* plain = child("Pillar", false);
    RoomDressing::SeatStep(room->transform(), ROOMS::LOBBY, true);
    RoomDressing::WallStep(room->transform(), {"Sofa"});
    engine::GameObject* seat = both->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(seat->GetComponents<IxoSitInSofa>().size(), 2u);
    EXPECT_EQ(seat->transform()->childCount(), 2);                   // two markers
    EXPECT_EQ(boxed->GetComponent<engine::MeshCollider>(), nullptr); // has a collider: no wall
    // The pillar has no collider of its own, so the wall step treats it as a wall, unlike the
    // cabinet with its box.
    EXPECT_EQ(plain->tag, "HumanoidCollidable");
}

TEST_F(VenueCommandsTest, TheMeetingRoomSeatsPodiumBoardsAndVideo) {
    auto* player = engine::GameObject::Create("MeetingVideoPlayer")->AddComponent<engine::VideoPlayer>();
    engine::GameObject* live = engine::GameObject::Create("LiveStreamPlayerContainer");
    engine::GameObject* stream = engine::GameObject::Create("Stream");
    stream->transform()->SetParent(live->transform(), false);
    // The stream starts hidden, as part of the state that the video step later has to choose from.
    stream->SetActive(false);
    loader->currentRoom = ROOMS::MEETING_ROOM;
    // The session type picks the folder that the sponsor pictures come from, so it must be set
    // before the loader wakes.
    loader->sessionType = RoomLoader::SessionType::KEYNOTE;
    loader->meetingRoomVideoURL = "";
    // The room's loader builds it when it wakes.
    MeetingRoomLoader* seating = engine::GameObject::Create("Loader")->AddComponent<MeetingRoomLoader>();
    engine::GameObject* room = Built("Meeting_Room");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(seating->chairs.size(), 60u); // Meeting_Chair501 is a seat but not listed
    engine::GameObject* chair501 = room->transform()->Find("Meeting_Chair501")->GetChild(0)->gameObject();
    EXPECT_NE(chair501->GetComponent<IxoSitInChair>(), nullptr);
    EXPECT_EQ(chair501->GetComponent<engine::BoxCollider>()->size(), engine::Vector3(0.5f, 0.5f, 0.5f));
    engine::GameObject* podium = room->transform()->Find("Podium")->GetChild(0)->gameObject();
    ASSERT_NE(podium->GetComponent<IxoStandAtPodium>(), nullptr);
    EXPECT_EQ(podium->GetComponent<engine::BoxCollider>()->center(), engine::Vector3(0, -0.6f, 0));
    EXPECT_EQ(podium->transform()->GetChild(0)->localPosition(), engine::Vector3(0.53f, -1.127f, 0));
    EXPECT_TRUE(room->transform()->Find("Platform")->gameObject()->GetComponent<engine::MeshCollider>()->convex());
    EXPECT_EQ(room->transform()->Find("Wall_Long_1")->gameObject()->tag, "HumanoidCollidable");

    // Reads the picture now on a board; null means that the board was left without one.
    auto texture = [&](const char* board) {
        return room->transform()
            ->Find(board)
            ->gameObject()
            ->GetComponent<engine::Renderer>()
            ->material()
            ->mainTexture();
    };
    // A keynote session takes its pictures from the Education_Session folder. One pixel is enough
    // to tell, because the check against the Gold picture of the same sponsor shows that the two
    // differ at that spot.
    const std::string sponsor = VenueSettings::Current().sponsorNames[0];
    auto keynote = engine::Resources::Load<engine::Texture2D>("Sponsors/Education_Session/" + sponsor);
    auto shown = std::dynamic_pointer_cast<engine::Texture2D>(texture("Sponsor_ImageL1"));
    ASSERT_TRUE(keynote && shown);
    EXPECT_EQ(shown->GetPixel(0, 0), keynote->GetPixel(0, 0));
    EXPECT_NE(shown->GetPixel(0, 0),
              engine::Resources::Load<engine::Texture2D>("Sponsors/Gold/" + sponsor)->GetPixel(0, 0));
    EXPECT_NE(texture("Sponsor_ImageR2"), nullptr);
    // The third board on either side stays empty in this session.
    EXPECT_EQ(texture("Sponsor_ImageL3"), nullptr);
    EXPECT_EQ(texture("Sponsor_ImageR3"), nullptr);
    // Any address that is not a live stream, the empty one too, goes to the video player.
    EXPECT_EQ(player->url(), "");
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FALSE(live->activeSelf());
}

TEST_F(VenueCommandsTest, ASponsorBoardPressedOpensItsSponsorsPage) {
    // Two pages are given for three pressed boards: L1 and L2 open the first and the second, and
    // R1 finds none and only logs a line.
    VenueSettings::Current().sponsorPages = {"https://one.example/", "https://two.example/"};
    std::vector<std::string> opened;
    // Replaces the system launcher with a recorder, so no browser opens. The address is the last
    // argument of the command line.
    engine::SystemServices::SetLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    engine::GameObject::Create("Loader")->AddComponent<MeetingRoomLoader>();
    engine::GameObject* room = Built("Meeting_Room");
    ASSERT_NE(room, nullptr);
    engine::LogCapture log;
    // The boards' gaze buttons, as a gaze or a click sends them.
    for (const char* board : {"Sponsor_ImageL1", "Sponsor_ImageL2", "Sponsor_ImageR1"})
        room->transform()->Find(board)->gameObject()->SendMessage("SendMessage");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://one.example/", "https://two.example/"}));
    EXPECT_TRUE(log.Contains("SponsorBoardManager: this board's sponsor has no web page")); // R1's sponsor has none
    // The recorder refers to the local list, so it must be removed before the test ends and the
    // list is gone.
    engine::SystemServices::SetLauncher({});
    VenueSettings::Current().sponsorPages.clear();
}

TEST_F(VenueCommandsTest, ALiveStreamAddressShowsTheLiveStreamPlayer) {
    auto* player = engine::GameObject::Create("MeetingVideoPlayer")->AddComponent<engine::VideoPlayer>();
    engine::GameObject* live = engine::GameObject::Create("LiveStreamPlayerContainer");
    engine::GameObject* stream = engine::GameObject::Create("Stream");
    stream->transform()->SetParent(live->transform(), false);
    stream->SetActive(false);
    // The marker from the settings, placed anywhere in the address as here inside the host name,
    // is what makes it a live stream.
    loader->meetingRoomVideoURL = "https://video." + VenueSettings::Current().liveStreamMarker + ".example/abc";
    RoomDressing::VideoStep(loader->meetingRoomVideoURL);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_TRUE(stream->activeSelf());
    // The hidden player must not be handed the stream's address either.
    EXPECT_EQ(player->url(), "");
}

TEST_F(VenueCommandsTest, LoadMovieIsAStepThatChangesNothing) {
    Send("LoadMovie", R"({"Parent":"Jobsite","ID":1,"URL":"x"})");
    // The command still takes its place in the undo list, so an undo after it takes back this
    // empty step and not the one before.
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_EQ(Jobsite()->transform()->childCount(), 0);
}

TEST_F(VenueCommandsTest, RoomLoadersKeepNoUndoStepsThePageDoes) {
    // The command lines checked below depend on this log being switched on.
    CommandLog::SetEnabled(true);
    engine::LogCapture log;
    loader->currentRoom = ROOMS::LOBBY;
    engine::GameObject::Create("Loader")->AddComponent<LobbyRoomLoader>();
    EXPECT_NE(Built("Lobby"), nullptr);
    // The lobby was built, but by the attendee's own loader, so the page has nothing to undo and
    // the undo below must leave it standing.
    EXPECT_EQ(undoCount(), 0u);
    EXPECT_TRUE(log.Contains("Command (room LOBBY): AddLobby"));
    // A page undo does not tear the attendee's lobby down.
    commander->UndoLastCommand();
    Frames(1);
    EXPECT_NE(Built("Lobby"), nullptr);

    Send("AddLobby", R"({"Parent":"Jobsite","ID":2,"URL":"ExpoHall","Version":1})");
    // The same command sent by the page does add a step, and the log names its source as the page
    // instead of the room.
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_TRUE(log.Contains("Command (page): AddLobby"));
    CommandLog::SetEnabled(false);
}

} // namespace
