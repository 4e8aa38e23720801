#pragma once
// Log lines the venue writes once per world: a neighbour service that is not
// there (the library that provides it is not linked, or its object is not in
// the scene) is skipped, and said so the first time.
#include <string_view>

struct VenueLog {
    static void MissingOnce(std::string_view service, std::string_view what);
};
