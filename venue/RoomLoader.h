#pragma once
// Where the local attendee is: loads the scene of the room they go to next to
// the main scene, removes the one left behind (with what its commands built
// under "Jobsite"), places the avatar on the room's arrival point, turns the
// doors of built rooms into room doors, and after every change asks the
// session driver to move the attendee into the network room of that name.
//
// One room load runs at a time: a request for another room while one loads
// waits, and the newest request wins.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/IxoSingleton.h"
#include "core/services/PlanningVenueServices.h"
#include "engine/core/Routine.h"

class ScheduleItem;
struct IIxoHumanoidManger;

class RoomLoader : public IxoSingleton<RoomLoader> {
    VQ_TYPE(RoomLoader, IxoSingleton<RoomLoader>)

public:
    // A value's name is the room's scene, its doors' tag, its network room and,
    // followed by "Spawn", the lobby's arrival point for those coming back.
    enum class ROOMS : int32_t {
        ENTRANCE = 0,
        LOBBY = 1,
        EXPO_HALL = 2,
        MEETING_ROOM = 3,
        COMMITTEE_MEETING = 4,
        COCKTAIL_LOUNGE = 5,
        PRACTICE_ROOM = 6,
        EXPO_HALL_AREA1 = 7,
        EXPO_HALL_AREA2 = 8,
        EXPO_HALL_AREA3 = 9,
        EXPO_HALL_AREA4 = 10,
        LOBBY_DOORS = 11,
        LOBBY_SITTING = 12,
    };
    enum class SessionType : int32_t { EDUCATIONAL = 0, KEYNOTE = 1 };

    static const char* Name(ROOMS room);
    static std::optional<ROOMS> Named(std::string_view name);
    // Declaration order, ENTRANCE to LOBBY_SITTING.
    static const std::vector<ROOMS>& AllRooms();
    // The scene that holds a room or area ("EXPO_HALL" for its areas, "LOBBY" for the lobby's).
    static std::string SceneOf(ROOMS room);

    ROOMS previousRoom = ROOMS::ENTRANCE;
    ROOMS currentRoom = ROOMS::ENTRANCE;
    SessionType sessionType = SessionType::EDUCATIONAL;
    int meetingRoomID = 0;
    std::string meetingRoomVideoURL;
    engine::Ref<ScheduleItem> meetingRoomScheduleItem;
    // Hands a meeting door's schedule entry over: the loader keeps a copy of its
    // moments, since the door goes with the lobby (none: the meeting has no entry).
    void KeepMeetingScheduleItem(const ScheduleItem* item);
    // The conference's booth layouts (shared with the core's layout fetch).
    std::vector<BoothConfig>& boothConfigs() { return BoothLayouts::boothConfigs(); }

    void OnDestroy() override;

    void LoadNewRoom(ROOMS newRoom);
    void Transition(ROOMS newRoom);
    bool AllowMap() const;
    void CreateDoorAssignments(engine::Transform* parent);
    void EnterRoomZone(const std::string& zoneName);
    void ExitRoomZone();

    // A room scene is loading now.
    bool isLoading() const { return mLoading; }
    // The room waiting for the current load to end, if any.
    std::optional<ROOMS> queuedRoom() const { return mQueued; }
    // Content built for the room scene loaded now (under "Jobsite"); destroyed with that scene.
    void KeepWithRoomScene(engine::GameObject* content);

    static void Register(engine::TypeInfo& type);

private:
    engine::Routine LoadYourAsyncScene();
    void SetHumanoidPosition();
    // While the attendee is in a room, the scene is seen and clicked through
    // their own camera (in a headset, its eye camera), not the planning camera.
    void ShowAttendeeView(IIxoHumanoidManger* avatar);
    void AssignRooms(engine::Transform* parent, const std::string& room);
    void CreateLocalDoorAssignments();
    void AddDoorMesseger(const std::string& room);
    void ChangeNetworkRoom();
    void UnloadRoomScene(const std::string& scene);

    bool mLoading = false;
    std::optional<ROOMS> mQueued;
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> mRoomContent;
    engine::Ref<ScheduleItem> mKeptSchedule;
};
