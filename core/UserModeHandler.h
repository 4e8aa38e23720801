#pragma once
// Passes every user-mode change to the components affected by it (collected
// once, when the handler starts), then stores it in GlobalSettings.
#include <vector>

#include "core/GameObjectHelpers.h"
#include "core/IUserModeAffected.h"
#include "engine/core/Behaviour.h"

class UserModeHandler : public engine::Behaviour {
    VQ_TYPE(UserModeHandler, engine::Behaviour)

public:
    // The handler created last, or null.
    static UserModeHandler* Instance();

    // Scene data: the mode to start in.
    EUserModes startUserMode = EUserModes::View;

    void Awake() override;
    void Start() override;

    // Any integer is passed on and stored as it is. Before the handler has
    // started nothing is told and nothing is stored.
    void ChangeMode(EUserModes aUserMode);

    static void Register(engine::TypeInfo& type);

private:
    engine::Routine StartMode();

    // A component destroyed later is skipped, never called.
    std::vector<GameObjectHelpers::InterfaceRef<IUserModeAffected>> mUserModeAffected;
};
