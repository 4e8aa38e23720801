#pragma once
#include "engine/core/Behaviour.h"
#include "venue/IxoSitInChair.h"

// The meeting room's podium: only the host, holding the executive key, steps up.
class IxoStandAtPodium : public engine::Behaviour {
    VQ_TYPE(IxoStandAtPodium, engine::Behaviour)

public:
    engine::Ref<engine::GameObject> target;
    RoomLoader::ROOMS ROOM = RoomLoader::ROOMS::ENTRANCE;

    void Awake() override;
    void Init(RoomLoader::ROOMS room);
    void OnMouseDown() override;
    void OnTriggerExit(engine::Collider* other) override;

    static void Register(engine::TypeInfo& type);
};
