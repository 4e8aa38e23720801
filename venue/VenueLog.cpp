/*
 * Keeps the reported service names in a per-world set; a second miss of the same service stays
 * silent even when `what` differs.
 */
#include "venue/VenueLog.h"

#include <set>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/PerWorld.h"

namespace {
struct Logged {
    std::set<std::string> services;
};
} // namespace

void VenueLog::MissingOnce(std::string_view service, std::string_view what) {
    auto& logged = engine::PerWorld<Logged>().services;
    if (!logged.insert(std::string(service)).second) return;
    engine::Debug::LogWarning(std::string(service) + " is not there; " + std::string(what) + " skipped.");
}
