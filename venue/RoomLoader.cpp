/*
 * Moves the local attendee between rooms. LoadNewRoom unloads the scene being left and starts
 * LoadYourAsyncScene, which loads the next one, places the avatar, has the session driver change
 * rooms and then starts a queued request. Transition changes rooms inside a loaded scene, with no
 * loading. These steps share currentRoom, previousRoom, mLoading and mQueued, so the order in
 * which they are set matters. The door methods tag objects and give them DoorMessengers, by object
 * name in built content and by tag in the lobby scene.
 */
#include "venue/RoomLoader.h"

#include "core/GlobalInputController.h"
#include "core/services/NeighbourServices.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "venue/DoorMessenger.h"
#include "venue/ScheduleItem.h"
#include "venue/VenueLog.h"

VQ_DEFINE_TYPE(RoomLoader)

void RoomLoader::Register(engine::TypeInfo& type) {
    type.Field("previousRoom", &RoomLoader::previousRoom)
        .Field("currentRoom", &RoomLoader::currentRoom)
        .Field("sessionType", &RoomLoader::sessionType)
        .Field("meetingRoomID", &RoomLoader::meetingRoomID)
        .Field("meetingRoomVideoURL", &RoomLoader::meetingRoomVideoURL)
        .Method("EnterRoomZone", &RoomLoader::EnterRoomZone)
        .Method("ExitRoomZone", &RoomLoader::ExitRoomZone);
}

namespace {
// Indexed by the ROOMS value, so the order must match the enum; the count 13 is repeated in Name,
// Named and AllRooms and has to change with it.
constexpr const char* kNames[] = {"ENTRANCE",          "LOBBY",           "EXPO_HALL",       "MEETING_ROOM",
                                  "COMMITTEE_MEETING", "COCKTAIL_LOUNGE", "PRACTICE_ROOM",   "EXPO_HALL_AREA1",
                                  "EXPO_HALL_AREA2",   "EXPO_HALL_AREA3", "EXPO_HALL_AREA4", "LOBBY_DOORS",
                                  "LOBBY_SITTING"};
constexpr const char* kHumanoidCollidable = "HumanoidCollidable";

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

void AddStillBody(engine::GameObject* go) {
    engine::Rigidbody* body = go->GetComponent<engine::Rigidbody>();
    if (!body) body = go->AddComponent<engine::Rigidbody>();
    if (!body) return;
    body->SetMass(0);
    body->SetDrag(0);
    body->SetAngularDrag(0);
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
}
} // namespace

const char* RoomLoader::Name(ROOMS room) {
    int i = static_cast<int>(room);
    return i >= 0 && i < 13 ? kNames[i] : "";
}

// Matches the whole name, case included. The door methods dereference the result unchecked, which
// holds because they pass only names that came from Name over AllRooms.
std::optional<RoomLoader::ROOMS> RoomLoader::Named(std::string_view name) {
    for (int i = 0; i < 13; ++i)
        if (name == kNames[i]) return static_cast<ROOMS>(i);
    return std::nullopt;
}

const std::vector<RoomLoader::ROOMS>& RoomLoader::AllRooms() {
    static const std::vector<ROOMS> all = [] {
        std::vector<ROOMS> v;
        for (int i = 0; i < 13; ++i) v.push_back(static_cast<ROOMS>(i));
        return v;
    }();
    return all;
}

std::string RoomLoader::SceneOf(ROOMS room) {
    std::string name = Name(room);
    if (Contains(name, "EXPO_HALL")) return "EXPO_HALL";
    if (Contains(name, "LOBBY")) return "LOBBY";
    return name;
}

void RoomLoader::OnDestroy() {
    // Nobody is in the venue any more: the scene is seen as it was before.
    engine::Camera::SetMain(nullptr);
    IxoSingleton<RoomLoader>::OnDestroy();
}

void RoomLoader::ShowAttendeeView(IIxoHumanoidManger* avatar) {
    engine::Transform* eyes = avatar ? avatar->firstPersonCamera() : nullptr;
    engine::Camera* camera = eyes ? eyes->gameObject()->GetComponent<engine::Camera>() : nullptr;
    // Outside the rooms (the entrance) the planning camera is the main one again.
    engine::Camera::SetMain(currentRoom == ROOMS::ENTRANCE ? nullptr : camera);
}

void RoomLoader::LoadNewRoom(ROOMS newRoom) {
    // The room being loaded counts as current: a second door to it does nothing.
    if (newRoom == currentRoom) {
        // Asking again for the room that is loading cancels the waiting one: while LOBBY loads
        // with EXPO_HALL queued, a request for LOBBY leaves the attendee in the lobby.
        if (mLoading) mQueued.reset();
        return;
    }
    if (mLoading) {
        mQueued = newRoom;
        engine::Debug::Log(std::string("Room ") + Name(newRoom) + " waits for " + Name(currentRoom) + " to load");
        return;
    }
    // This has to run before currentRoom changes, since it names the scene being left. From
    // EXPO_HALL_AREA2 it unloads EXPO_HALL.
    if (currentRoom != ROOMS::ENTRANCE) UnloadRoomScene(SceneOf(currentRoom));
    previousRoom = currentRoom;
    currentRoom = newRoom;
    mLoading = true;
    StartCoroutine(LoadYourAsyncScene());
    if (GlobalInputController* input = GlobalInputController::Instance()) {
        if (newRoom == ROOMS::ENTRANCE)
            input->SwitchToLandscape();
        else if (GlobalInputController::ForceCardboardMode())
            input->SwitchToCardboard();
    }
}

void RoomLoader::UnloadRoomScene(const std::string& scene) {
    // What the room's commands built goes with the room, so its doors never fire in the next one.
    int removed = 0;
    auto it = mRoomContent.find(scene);
    if (it != mRoomContent.end()) {
        for (auto& content : it->second)
            if (content) {
                engine::Object::Destroy(content.get());
                ++removed;
            }
        mRoomContent.erase(it);
    }
    if (engine::SceneManager::GetSceneByName(scene)) {
        engine::Debug::Log("Unloading room " + scene + " and the " + std::to_string(removed) +
                           " objects its commands built");
        engine::SceneManager::UnloadSceneAsync(scene);
    }
}

void RoomLoader::KeepWithRoomScene(engine::GameObject* content) {
    if (!content || currentRoom == ROOMS::ENTRANCE) return;
    // Filed under the scene, not the room: content built in EXPO_HALL_AREA3 is kept under
    // EXPO_HALL and goes when the whole hall is unloaded.
    mRoomContent[SceneOf(currentRoom)].push_back(content);
}

engine::Routine RoomLoader::LoadYourAsyncScene() {
    // Taken once at the start, so the scene made active is the one loaded even if Transition
    // changes currentRoom during the waits.
    const std::string scene = Name(currentRoom);
    engine::Debug::Log("Loading room " + scene);
    std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
    // Without a load operation the error is logged and the remaining steps still run, so mLoading
    // is cleared and a queued room gets its turn.
    if (load) {
        while (!load->isDone()) co_yield nullptr;
    } else {
        engine::Debug::LogError("Room " + scene + " has no scene");
    }
    engine::Resources::UnloadUnusedAssets();
    co_yield nullptr;
    engine::SceneManager::SetActiveScene(scene);
    // Comes before ChangeNetworkRoom because it can turn LOBBY into LOBBY_DOORS, and the driver is
    // asked to change without being given a room.
    SetHumanoidPosition();
    ChangeNetworkRoom();
    if (currentRoom == ROOMS::LOBBY) CreateLocalDoorAssignments();
    // Cleared before the queued request is passed on, or LoadNewRoom would only queue it again.
    mLoading = false;
    if (mQueued) {
        ROOMS next = *mQueued;
        mQueued.reset();
        LoadNewRoom(next);
    }
}

void RoomLoader::ChangeNetworkRoom() {
    if (ILogInOnPC* driver = NeighbourServices::RoomDriver())
        driver->ChangeRoom();
    else
        VenueLog::MissingOnce("LogInOnPC", "network room changes");
}

// Picks a spawn point, sets the view and readies the avatar's controls. Rooms that fall to the
// default case leave the avatar where it stands but still get the view, the walking directions and
// the calibration.
void RoomLoader::SetHumanoidPosition() {
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    engine::GameObject* humanoid = avatar ? avatar->GetHumanoid() : nullptr;
    engine::GameObject* spawn = engine::GameObject::Find("EntranceSpawn");
    bool move = false;
    switch (currentRoom) {
    case ROOMS::LOBBY:
        move = true;
        if (previousRoom != ROOMS::ENTRANCE) {
            // Coming back from EXPO_HALL looks for EXPO_HALLSpawn. If it exists, the avatar
            // arrives there and the room becomes LOBBY_DOORS, which SceneOf still maps to LOBBY
            // for the later unload; if not, EntranceSpawn is used and the room stays LOBBY.
            if (engine::GameObject* back = engine::GameObject::Find(std::string(Name(previousRoom)) + "Spawn")) {
                spawn = back;
                currentRoom = ROOMS::LOBBY_DOORS;
            }
        }
        break;
    case ROOMS::EXPO_HALL:
    case ROOMS::MEETING_ROOM:
    case ROOMS::COCKTAIL_LOUNGE:
    case ROOMS::PRACTICE_ROOM:
        move = true;
        break;
    default:
        break;
    }
    ShowAttendeeView(avatar);
    if (!avatar) {
        VenueLog::MissingOnce("IxoHumanoidManger", "placing the avatar");
        return;
    }
    if (move && humanoid && spawn) {
        humanoid->transform()->SetPosition(spawn->transform()->position());
        humanoid->transform()->SetLocalEulerAngles(spawn->transform()->localEulerAngles());
    }
    if (IHumanoidMovement* movement = avatar->humanoidMovement()) movement->EnableAllWakingDirections();
    if (IHumanoidControl* control = avatar->humanoidControl()) control->Calibrate();
}

// Both rooms should belong to the scene that is loaded, since LoadNewRoom later derives the scene
// to unload from currentRoom.
void RoomLoader::Transition(ROOMS newRoom) {
    previousRoom = currentRoom;
    currentRoom = newRoom;
    ChangeNetworkRoom();
}

void RoomLoader::KeepMeetingScheduleItem(const ScheduleItem* item) {
    if (!item) {
        meetingRoomScheduleItem = nullptr;
        return;
    }
    // The copy lives on the loader's own object and is overwritten by the next door. Passing null
    // clears only meetingRoomScheduleItem, and the component stays for reuse.
    if (!mKeptSchedule) mKeptSchedule = gameObject()->AddComponent<ScheduleItem>();
    ScheduleItem* kept = mKeptSchedule.get();
    kept->month = item->month, kept->day = item->day, kept->hour = item->hour, kept->minute = item->minute;
    kept->playVideoMonth = item->playVideoMonth, kept->playVideoDay = item->playVideoDay;
    kept->playVideoHour = item->playVideoHour, kept->playVideoMinute = item->playVideoMinute;
    kept->updateThis = item->updateThis;
    meetingRoomScheduleItem = kept;
}

bool RoomLoader::AllowMap() const { return Contains(Name(currentRoom), "EXPO_HALL"); }

void RoomLoader::CreateDoorAssignments(engine::Transform* parent) {
    if (!parent) return;
    // Names are tried in enum order over the whole tree, and an object can match more than one. A
    // door called EXPO_HALL_AREA2 without a messenger matches EXPO_HALL first, which sets its
    // messenger's room, then EXPO_HALL_AREA2, which only replaces the tag.
    for (ROOMS room : AllRooms()) AssignRooms(parent, Name(room));
    int doors = static_cast<int>(parent->gameObject()->GetComponentsInChildren<DoorMessenger>(true).size());
    engine::Debug::Log("Doors assigned in " + parent->gameObject()->name + ": " + std::to_string(doors));
}

void RoomLoader::AssignRooms(engine::Transform* parent, const std::string& room) {
    const std::vector<engine::Transform*> children = parent->children();
    for (engine::Transform* child : children) {
        engine::GameObject* go = child->gameObject();
        if (Contains(go->name, room)) {
            go->tag = room;
            // Only where none is: a door placed with its own values keeps them.
            if (!go->GetComponent<DoorMessenger>() && room != "ENTRANCE")
                go->AddComponent<DoorMessenger>()->room = *Named(room);
            engine::BoxCollider* box = go->GetComponent<engine::BoxCollider>();
            if (!box) box = go->AddComponent<engine::BoxCollider>();
            // Only the width is set; height and depth stay. The collidable tag replaces the room
            // tag, so AddDoorMesseger's search for MEETING_ROOM does not return these objects.
            if (room == "MEETING_ROOM") {
                if (box) box->SetSize({3.0f, box->size().y, box->size().z});
                AddStillBody(go);
                go->tag = kHumanoidCollidable;
            } else if (room == "ENTRANCE") {
                AddStillBody(go);
                go->tag = kHumanoidCollidable;
            }
        }
    }
    for (engine::Transform* child : children) AssignRooms(child, room);
}

void RoomLoader::CreateLocalDoorAssignments() {
    for (ROOMS room : AllRooms()) {
        std::string name = Name(room);
        // The trailing underscores matter: they drop the four hall areas, LOBBY_DOORS and
        // LOBBY_SITTING but keep EXPO_HALL and LOBBY themselves.
        if (name == "ENTRANCE" || Contains(name, "EXPO_HALL_") || Contains(name, "LOBBY_")) continue;
        AddDoorMesseger(name);
    }
}

void RoomLoader::AddDoorMesseger(const std::string& room) {
    int added = 0;
    for (engine::GameObject* door : engine::GameObject::FindGameObjectsWithTag(room)) {
        // One messenger per door: a door the built room already dressed keeps its own.
        if (door->GetComponent<DoorMessenger>()) continue;
        door->AddComponent<DoorMessenger>()->room = *Named(room);
        ++added;
    }
    if (added) engine::Debug::Log("Lobby doors assigned to " + room + ": " + std::to_string(added));
}

void RoomLoader::EnterRoomZone(const std::string&) { ChangeNetworkRoom(); }
void RoomLoader::ExitRoomZone() { ChangeNetworkRoom(); }
