#pragma once
// The expo hall scene's loader: builds the hall and its 60 booths by the
// conference's layouts, and switches the hall's area triggers on 5 s later.
#include <string>

#include "engine/core/Behaviour.h"

class ExpoHallRoomLoader : public engine::Behaviour {
    VQ_TYPE(ExpoHallRoomLoader, engine::Behaviour)

public:
    static constexpr int kBooths = 60;
    static constexpr float kZoneDelay = 5.0f;

    std::string ExpoHallURL = "ExpoHall";
    engine::Ref<engine::GameObject> zones;

    void Awake() override { LoadRoom(); }
    void LoadRoom();
    static void Register(engine::TypeInfo& type);

private:
    engine::Routine TurnOnZone();
};
