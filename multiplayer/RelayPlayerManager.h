#pragma once
// Makes this attendee's presence object once per network room join.
#include "core/services/MultiplayerServices.h"
#include "engine/core/GameObject.h"
#include "engine/net/RoomCallbacks.h"

class RelayPlayerManager : public engine::RoomCallbackBehaviour, public IRelayPlayerManager {
    VQ_TYPE(RelayPlayerManager, engine::RoomCallbackBehaviour)

public:
    RelayPlayerManager() = default;
    RelayPlayerManager(const RelayPlayerManager& other) : RoomCallbackBehaviour(other), IRelayPlayerManager(other) {}

    engine::Ref<engine::GameObject> player;
    bool isInit = false;

    // Called when a room is joined: instances "IxoPlayer" on all peers unless
    // a local presence object exists.
    void Init() override;
};
