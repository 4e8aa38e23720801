/*
 * Turns what the test attendee's peer reports of the others' presences into floor-distance checks
 * and message text, and ends the application instances. Without a peer the list of positions is
 * empty, so nobody counts as near a spot.
 */
#include "apps/support/VenueJourney.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace apptest {

std::vector<engine::Vector3> VenueJourney::OthersSeenAt() const {
    std::vector<engine::Vector3> at;
    if (!peer) return at;
    for (auto [actor, presence] : peer->Presences()) at.push_back(presence->transform()->position());
    return at;
}

bool VenueJourney::SeenNear(const engine::Vector3& spot, float within) const {
    for (const engine::Vector3& at : OthersSeenAt())
        if (FloorDistance(at, spot) < within) return true;
    return false;
}

std::string VenueJourney::Seen() const {
    std::string text;
    for (const engine::Vector3& at : OthersSeenAt())
        text += "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + ") ";
    return text;
}

void VenueJourney::StopAll() {
    for (const auto& i : instances) {
        if (!i->Exited()) i->Terminate();
        // An instance that had already exited is waited for as well, so an earlier failure shows
        // here with its log.
        EXPECT_EQ(i->Wait(20000), 0) << i->log();
    }
}

float FloorDistance(const engine::Vector3& a, const engine::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

} // namespace apptest
