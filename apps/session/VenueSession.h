#pragma once
// Wires the venue into the application: the venue keywords' commands, the web
// API (the given address, or the bundled sample site in-process), the
// session driver (LogInOnPC) in the main scene, and an optional room to walk on
// to from the lobby (a stand-in for an attendee walking through a door).
// With a sign-in to type, the main scene first shows the login menu and the
// stand-in person walks it; its enter step loads the main scene again as
// "VRTiralo", and only that scene gets the session driver, which goes to the lobby.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/session/MeetingDoorStandIn.h"
#include "apps/session/SampleSite.h"
#include "apps/session/SignInStandIn.h"
#include "engine/core/Object.h"
#include "venue/RoomLoader.h"

class VenueSession {
public:
    struct Options {
        std::string webApi;                     // empty: the sample site
        std::string room;                       // empty: stay in the lobby
        std::string signIn;                     // "EMAIL:CODE" typed at the login menu; empty: no login menu
        std::vector<std::string> avatarChoices; // options-screen buttons the attendee presses
    };
    static constexpr const char* kLoginMenuTemplate = "LoginMenu";

    // False (logged) for a room name that is not a room with a scene, a sign-in
    // that is not EMAIL:CODE, or a sample site that will not start.
    bool Start(const Options& options);
    // Once per frame after the main scene was asked to load.
    void Frame();

    // The rooms --room accepts: those with a scene, except the lobby.
    static std::optional<RoomLoader::ROOMS> RoomToVisit(const std::string& name);
    // The main scene's share of the attendee interface: the phone HUD. Called by its builder.
    static void BuildAttendeeInterface();
    // The session driver: LogInOnPC with its NetworkingStarter (not started on its own).
    static engine::GameObject* BuildSessionDriver();

private:
    std::unique_ptr<SampleSite> mSite;
    std::optional<RoomLoader::ROOMS> mVisit;
    std::optional<SignInStandIn> mPerson;
    std::optional<MeetingDoorStandIn> mMeetingDoor;
    bool mMenuShown = false, mEntered = false;
    engine::Ref<engine::GameObject> mDriver;
};
