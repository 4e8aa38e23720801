#pragma once
// The practice room scene's loader: builds the room and four practice booths
// (booth 0 on placeholder 25, 25 on 26, 28 on 35, 36 on 36). A booth number
// without a layout gets the generic booth, as in the expo hall.
#include <string>

#include "engine/core/Behaviour.h"

class PracticeRoomLoader : public engine::Behaviour {
    VQ_TYPE(PracticeRoomLoader, engine::Behaviour)

public:
    std::string ExpoHallURL = "ExpoHall";
    std::string BoothURL, BoothImageURL; // read by nothing

    void Awake() override { LoadRoom(); }
    void LoadRoom();
    static void Register(engine::TypeInfo& type);
};
