#pragma once
// Wires the venue into the application: the venue keywords' commands, the web
// API (the given address, or the bundled sample site in-process), the
// session driver stand-in in the main scene, and an optional room to walk on
// to from the lobby (a stand-in for an attendee walking through a door).
#include <memory>
#include <optional>
#include <string>

#include "apps/session/SampleSite.h"
#include "venue/RoomLoader.h"

class VenueSession {
public:
    struct Options {
        std::string webApi; // empty: the sample site
        std::string room;   // empty: stay in the lobby
    };

    // False (logged) for a room name that is not a room with a scene, or a sample site that will not start.
    bool Start(const Options& options);
    // Once per frame after the main scene was asked to load.
    void Frame();

    // The rooms --room accepts: those with a scene, except the lobby.
    static std::optional<RoomLoader::ROOMS> RoomToVisit(const std::string& name);

private:
    std::unique_ptr<SampleSite> mSite;
    std::optional<RoomLoader::ROOMS> mVisit;
    bool mDriverAdded = false;
};
