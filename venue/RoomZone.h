#pragma once
// A boundary between two areas of one scene: crossing it switches the room
// loader's current room (and with it the network room) without loading; while
// the local presence is not there yet it holds the avatar back with a notice.
#include "engine/core/Behaviour.h"
#include "venue/RoomLoader.h"

class RoomZone : public engine::Behaviour {
    VQ_TYPE(RoomZone, engine::Behaviour)

public:
    static constexpr const char* kAreaLoading = "Area Loading\nPlease Wait...";

    RoomLoader::ROOMS enterRoom = RoomLoader::ROOMS::ENTRANCE;
    RoomLoader::ROOMS exitRoom = RoomLoader::ROOMS::ENTRANCE;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void TransitionRoom();

    static void Register(engine::TypeInfo& type);

private:
    void Open();
};
