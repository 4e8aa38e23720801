#pragma once
// Builds the meeting room under "Jobsite": doors, meeting chairs (the seating
// list), podium, sponsor boards by session kind, platform, walls and the
// session video. Undo removes it.
#include "core/commands/AbstractCommand.h"
#include "engine/core/Object.h"
#include "venue/VenueParameters.h"

namespace engine {
class GameObject;
}

class AddMeetingRoomCommand : public AbstractCommand {
public:
    explicit AddMeetingRoomCommand(std::shared_ptr<AbstractParameter> p);
    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "AddMeetingRoomCommand"; }

    std::shared_ptr<AddMeetingRoomParameter> mSettings;
    engine::Ref<engine::GameObject> mAddedObject;
};
