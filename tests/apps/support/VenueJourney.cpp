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

void VenueJourney::StopAll() {
    for (const auto& i : instances) {
        if (!i->Exited()) i->Terminate();
        EXPECT_EQ(i->Wait(20000), 0) << i->log();
    }
}

float FloorDistance(const engine::Vector3& a, const engine::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

} // namespace apptest
