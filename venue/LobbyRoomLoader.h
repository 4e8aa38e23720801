#pragma once
// The lobby scene's loader: builds the lobby when the scene wakes.
#include <string>

#include "engine/core/Behaviour.h"

class LobbyRoomLoader : public engine::Behaviour {
    VQ_TYPE(LobbyRoomLoader, engine::Behaviour)

public:
    std::string LobbyRoomURL = "ExpoHall";

    void Awake() override { LoadRoom(); }
    void LoadRoom();
    static void Register(engine::TypeInfo& type);
};
