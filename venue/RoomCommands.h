#pragma once
// How room loaders issue their build commands: through the command entry
// object, exactly as the hosting page would, but logged as the room's and
// kept without undo steps (a page undo never tears down the attendee's room).
#include <functional>
#include <string>

class CommLineIn;

struct RoomCommands {
    // The scene manager's entry object (or the scene's); null (logged) when there is none.
    static CommLineIn* Entry(const std::string& room);
    // Runs `issue` with the room's command source; false when there is no entry object.
    static bool Issue(const std::string& room, const std::function<void(CommLineIn&)>& issue);
    // The booth type of booth n: the first layout with that number, else 0 (the generic booth).
    static int BoothType(int boothNumber);
};
