#pragma once
// Links the attendee interface's scene components into the program.
class VenueUiLibrary {
public:
    static void Install();
};
