#pragma once
// Makes the venue reachable by name: its scene components (for scene files
// and messages) and its six keywords' commands. Call once before the first
// room loads.
struct VenueLibrary {
    static void Install();
};
