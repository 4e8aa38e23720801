/*
 * Holds one process-wide set of venue settings, fills it from a JSON file and answers whether the
 * signed-in role is among the host roles. LoadDeployment decides which source counts and logs the
 * outcome; LoadFile does the reading and replaces the shared values only when the whole file was
 * usable.
 */
#include "venue/VenueSettings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/DoNotDestroyData.h"
#include "core/UserInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/PerWorld.h"

// A reference to the settings stays valid across LoadFile, which assigns into the same object;
// iterators into its lists do not.
VenueSettings& VenueSettings::Current() {
    // Kept across worlds: the application reads it once before the first scene.
    static VenueSettings settings;
    return settings;
}

bool VenueSettings::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // With exceptions switched off, malformed text gives a discarded value, which the next test
    // turns away together with arrays and plain values.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!in || j.is_discarded() || !j.is_object()) {
        engine::Debug::LogError("Venue settings: " + file.string() + " is not a JSON object");
        return false;
    }
    // Reading goes into a copy, so a key of the wrong type leaves the shared settings untouched,
    // even if earlier keys were fine. Keys absent from the file keep their present value: a file
    // with only hostRoles [2] changes the roles and nothing else.
    VenueSettings read = Current();
    try {
        if (j.contains("hostRoles")) read.hostRoles = j["hostRoles"].get<std::vector<int>>();
        if (j.contains("liveStreamMarker")) read.liveStreamMarker = j["liveStreamMarker"].get<std::string>();
        if (j.contains("sponsorNames")) read.sponsorNames = j["sponsorNames"].get<std::vector<std::string>>();
        if (j.contains("sponsorPages")) read.sponsorPages = j["sponsorPages"].get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& e) {
        engine::Debug::LogError("Venue settings: " + file.string() + ": " + e.what());
        return false;
    }
    Current() = std::move(read);
    return true;
}

void VenueSettings::LoadDeployment(const std::filesystem::path& dataFolder, bool haveSiteCopy) {
    const std::filesystem::path file = dataFolder / kFileName;
    // The error code keeps exists from throwing; a path that cannot be examined counts as no file.
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        if (LoadFile(file))
            engine::Debug::Log("Venue settings from " + file.string() + ": " + Describe());
        else
            engine::Debug::LogWarning("Venue settings: keeping " + Describe());
        return;
    }
    if (haveSiteCopy) {
        engine::Debug::Log("Venue settings from the bundled site: " + Describe());
        return;
    }
    engine::Debug::LogWarning("Venue settings: no " + file.string() + "; defaults: " + Describe());
}

std::string VenueSettings::Describe() {
    const VenueSettings& s = Current();
    std::string roles, names, pages;
    for (int r : s.hostRoles) roles += (roles.empty() ? "" : ",") + std::to_string(r);
    for (const auto& n : s.sponsorNames) names += (names.empty() ? "" : ",") + n;
    for (const auto& page : s.sponsorPages) pages += (pages.empty() ? "" : ",") + page;
    return "host roles [" + roles + "], live-stream marker \"" + s.liveStreamMarker + "\", sponsors [" + names +
           "], sponsor pages [" + pages + "]";
}

bool VenueSettings::SignedInIsHost() {
    const auto& roles = Current().hostRoles;
    if (roles.empty()) return false;
    DoNotDestroyData* data = DoNotDestroyData::Instance();
    if (!data || !data->userInfo) return false; // nobody signed in
    return std::find(roles.begin(), roles.end(), data->userInfo->Role) != roles.end();
}
