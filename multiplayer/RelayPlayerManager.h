#pragma once
// Makes this attendee's presence object once per network room join.
#include "engine/core/GameObject.h"
#include "engine/net/RoomCallbacks.h"

class RelayPlayerManager : public engine::RoomCallbackBehaviour {
    VQ_TYPE(RelayPlayerManager, engine::RoomCallbackBehaviour)

public:
    RelayPlayerManager() = default;
    RelayPlayerManager(const RelayPlayerManager& other) : RoomCallbackBehaviour(other) {}

    engine::Ref<engine::GameObject> player;
    bool isInit = false;

    // Called when a room is joined: instances "IxoPlayer" on all peers unless
    // a local presence object exists.
    void Init();
};
