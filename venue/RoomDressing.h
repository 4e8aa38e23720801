#pragma once
// The steps that dress a built room by the names of its direct children, in
// child order, by case-sensitive substrings: seats, podium, sponsor boards,
// platform and walls. A seat is the child's first child; a marker is put at
// its origin.
#include <initializer_list>
#include <string_view>

#include "venue/RoomLoader.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

struct RoomDressing {
    // Below each meeting chair's seat: the trigger above its seat box.
    static constexpr const char* kHeadSpaceName = "SeatHeadSpace";
    static constexpr int kIgnoreRaycastLayer = 2;

    // The object "Jobsite", or null (logged).
    static engine::Transform* Jobsite(std::string_view keyword);
    // A copy of the named template, or null (logged).
    static engine::GameObject* Instance(std::string_view templateName, std::string_view keyword);

    // Chairs, sofas (initialised with sofaRoom) and, with couches, couches as sofas.
    static void SeatStep(engine::Transform* room, RoomLoader::ROOMS sofaRoom, bool couches);
    static void MeetingSeatStep(engine::Transform* room);
    static void PodiumStep(engine::Transform* room);
    static void SponsorBoardStep(engine::Transform* room, RoomLoader::SessionType session);
    static void PlatformStep(engine::Transform* room);
    // Children whose names contain none of `excluded` and that have no collider become solid walls.
    static void WallStep(engine::Transform* room, std::initializer_list<std::string_view> excluded);
    // Meeting room: only children named like "Wall_Long" or "Wall_Short" and without a collider.
    static void MeetingWallStep(engine::Transform* room);
    static void MakeWall(engine::GameObject* child);
    static void VideoStep(const std::string& videoURL);

    // The texture paths of the sponsor boards (first under "Sponsors/Gold/",
    // second under "Sponsors/Education_Session/") and their sponsors' pages;
    // L3 and R3 have none.
    struct Board {
        const char* name;
        std::string gold, education, page;
    };
    static std::vector<Board> Boards();
};
