#pragma once
// Kept for the keyword table: the movie keyword builds a step that changes nothing.
#include "core/commands/AbstractCommand.h"
#include "venue/VenueParameters.h"

class LoadMovieCommand : public AbstractCommand {
public:
    explicit LoadMovieCommand(std::shared_ptr<AbstractParameter> p)
        : AbstractCommand(p), mSettings(RecordAs<LoadMovieParameter>(p)) {}
    std::string_view CommandClass() const override { return "LoadMovieCommand"; }
    void LoadMovie() {}

    std::shared_ptr<LoadMovieParameter> mSettings;
};
