#pragma once
// An area volume: entering it switches to its area once the attendee's
// network presence has its position.
#include "engine/core/Behaviour.h"
#include "venue/RoomLoader.h"

class RelayRoomZone : public engine::Behaviour {
    VQ_TYPE(RelayRoomZone, engine::Behaviour)

public:
    RoomLoader::ROOMS room = RoomLoader::ROOMS::ENTRANCE;
    engine::Ref<engine::GameObject> occupiedObject;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void TransitionRoom();

    static void Register(engine::TypeInfo& type);
};
