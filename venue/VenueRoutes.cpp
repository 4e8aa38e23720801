/*
 * Makes each keyword's route from one template and stores it in CommandRoutes. A route carries a
 * strict reader for the keyword's record, a builder that puts the record into its command, and the
 * names of both classes as text.
 */
#include "venue/VenueRoutes.h"

#include "core/commands/CommandRoutes.h"
#include "venue/AddBoothCommand.h"
#include "venue/AddBoothImageCommand.h"
#include "venue/AddConferenceHallCommand.h"
#include "venue/AddLobbyCommand.h"
#include "venue/AddMeetingRoomCommand.h"
#include "venue/LoadMovieCommand.h"

namespace {
// The two names are passed by hand and not derived from the template arguments, so a renamed
// record or command needs its text changed here as well.
template <class Record, class Command>
CommandRoute Route(const char* recordClass, const char* commandClass) {
    CommandRoute route;
    route.recordClass = recordClass;
    route.commandClass = commandClass;
    route.read = CommandRoutes::StrictRead<Record>();
    // The record arrives as a pointer to the base type and is moved on, so each Command must be
    // constructible from a shared AbstractParameter pointer. The second argument is not used.
    route.build = [](std::shared_ptr<AbstractParameter> record, std::string_view) -> std::shared_ptr<AbstractCommand> {
        if (!record) return nullptr; // an empty text gives no record and no command
        return std::make_shared<Command>(std::move(record));
    };
    return route;
}
} // namespace

void VenueRoutes::Install() {
    CommandRoutes::Set("AddConferenceHall", Route<AddConferenceHallParameter, AddConferenceHallCommand>(
                                                "AddConferenceHallParameter", "AddConferenceHallCommand"));
    CommandRoutes::Set("AddLobby", Route<AddLobbyParameter, AddLobbyCommand>("AddLobbyParameter", "AddLobbyCommand"));
    CommandRoutes::Set("AddMeetingRoom", Route<AddMeetingRoomParameter, AddMeetingRoomCommand>(
                                             "AddMeetingRoomParameter", "AddMeetingRoomCommand"));
    CommandRoutes::Set("LoadMovie",
                       Route<LoadMovieParameter, LoadMovieCommand>("LoadMovieParameter", "LoadMovieCommand"));
    CommandRoutes::Set("AddBooth", Route<AddBoothParameter, AddBoothCommand>("AddBoothParameter", "AddBoothCommand"));
    CommandRoutes::Set("AddBoothImage", Route<AddBoothImageParameter, AddBoothImageCommand>("AddBoothImageParameter",
                                                                                            "AddBoothImageCommand"));
}
