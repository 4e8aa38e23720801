#pragma once
// Venue settings that the Parts leave to the deployment: the signed-in roles
// for whom the executive key works, the word that marks a live-stream video
// address, the sponsor names in the sponsor-board texture paths and the
// sponsors' web pages that the boards open. A
// deployment (the bundled sample site among them) reads them from a JSON file.
#include <filesystem>
#include <string>
#include <vector>

struct VenueSettings {
    // Empty: the executive key unlocks nothing.
    std::vector<int> hostRoles;
    std::string liveStreamMarker = "livestream";
    // Sponsor names of the boards L1, L2, R1, R2 (L3 and R3 have none).
    std::vector<std::string> sponsorNames{"Sponsor1", "Sponsor2", "Sponsor3", "Sponsor4"};
    // Web pages of the same sponsors, in the same order; a board without one opens nothing.
    std::vector<std::string> sponsorPages;

    // The deployment's own file, in the data folder.
    static constexpr const char* kFileName = "venue-settings.json";

    static VenueSettings& Current();
    // The deployment's file in `dataFolder` when there is one (it wins over what
    // was read before, such as the bundled site's copy); without one, and with
    // nothing read before, the defaults stay and are logged.
    static void LoadDeployment(const std::filesystem::path& dataFolder, bool haveSiteCopy);
    // One line naming the values in force.
    static std::string Describe();
    // {"hostRoles":[2],"liveStreamMarker":"...","sponsorNames":[...],"sponsorPages":[...]};
    // false (logged) when unreadable.
    static bool LoadFile(const std::filesystem::path& file);
    // The signed-in attendee's role is a host role.
    static bool SignedInIsHost();
};
