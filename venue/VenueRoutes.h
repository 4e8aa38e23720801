#pragma once
// Gives the six venue keywords their commands (AddConferenceHall, AddLobby,
// AddMeetingRoom, LoadMovie, AddBooth, AddBoothImage). The application and
// the tests call it once, before the keywords are used.
struct VenueRoutes {
    static void Install();
};
