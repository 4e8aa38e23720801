#pragma once
// Builds the hall of the current room under "Jobsite": the expo hall or the
// practice room on their booth footprints (with the loading screen), or the
// cocktail lounge. Undo removes the hall and its footprints.
#include "core/commands/AbstractCommand.h"
#include "engine/core/Object.h"
#include "venue/VenueParameters.h"

namespace engine {
class GameObject;
}

class AddConferenceHallCommand : public AbstractCommand {
public:
    explicit AddConferenceHallCommand(std::shared_ptr<AbstractParameter> p);
    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "AddConferenceHallCommand"; }

    std::shared_ptr<AddConferenceHallParameter> mSettings;
    engine::Ref<engine::GameObject> mAddedObject;
    engine::Ref<engine::GameObject> mFootprints;
};
