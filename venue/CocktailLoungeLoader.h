#pragma once
// The cocktail lounge scene's loader: builds the lounge.
#include <string>

#include "engine/core/Behaviour.h"

class CocktailLoungeLoader : public engine::Behaviour {
    VQ_TYPE(CocktailLoungeLoader, engine::Behaviour)

public:
    std::string ExpoHallURL = "ExpoHall";

    void Awake() override { LoadRoom(); }
    void LoadRoom();
    static void Register(engine::TypeInfo& type);
};
