#pragma once
// A journey through the venue: application instances on a room server of the
// test's own, each on a data folder of its own, and a test attendee (the
// voice peer) who joins a room and reports what it sees of them.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "apps/support/Journey.h"
#include "engine/math/Vector3.h"
#include "multiplayer/support/VoicePeer.h"

namespace apptest {

// The instances' data folders are folder/name, made when they start.
class VenueJourney : public Journey {
protected:
    std::filesystem::path DataOf(const std::string& name) const { return folder / name; }
    // Where the peer sees the others' presences (their heads), by actor.
    std::vector<engine::Vector3> OthersSeenAt() const;
    // Whether the peer sees someone within `within` of `spot` on the floor.
    bool SeenNear(const engine::Vector3& spot, float within) const;
    // Where the others are seen, as text for a failure's message.
    std::string Seen() const;
    // Ends every instance with SIGTERM; all must exit 0.
    void StopAll();
};

// Horizontal distance: seated heads differ in height from the chair marker.
float FloorDistance(const engine::Vector3& a, const engine::Vector3& b);

} // namespace apptest
