/*
 * Declares the sofa seat, which keeps its own occupied state and borrows the shared rules of
 * SeatRules from the chair's header.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "venue/IxoSitInChair.h"

class IxoSitInSofa : public engine::Behaviour {
    VQ_TYPE(IxoSitInSofa, engine::Behaviour)

public:
    engine::Ref<engine::GameObject> target;
    RoomLoader::ROOMS ROOM = RoomLoader::ROOMS::ENTRANCE;
    // Set by a successful teleport or an entering centre collider, and cleared when that collider
    // leaves.
    bool isOccupied = false;

    void Awake() override;
    void Init(RoomLoader::ROOMS room);
    // An occupied sofa is not offered again, whoever asks.
    void TeleportToSeat();
    void OnMouseDown() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    static void Register(engine::TypeInfo& type);
};
