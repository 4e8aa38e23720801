#pragma once
// Builds the lobby under "Jobsite", keeping its world placement. Undo removes it.
#include "core/commands/AbstractCommand.h"
#include "engine/core/Object.h"
#include "venue/VenueParameters.h"

namespace engine {
class GameObject;
}

class AddLobbyCommand : public AbstractCommand {
public:
    explicit AddLobbyCommand(std::shared_ptr<AbstractParameter> p);
    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "AddLobbyCommand"; }

    std::shared_ptr<AddLobbyParameter> mSettings;
    engine::Ref<engine::GameObject> mAddedObject;
};
