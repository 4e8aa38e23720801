#pragma once
// Who issues the keyword commands run while one of these lives: the log names
// it ("Command (room LOBBY): AddLobby"), and a room's own commands keep no
// undo step, so undoing the page's last step never tears down the room the
// attendee stands in. Scopes nest; the innermost holds.
#include <string>

class CommandSource {
public:
    CommandSource(std::string origin, bool keepsUndoStep);
    ~CommandSource();
    CommandSource(const CommandSource&) = delete;
    CommandSource& operator=(const CommandSource&) = delete;

    // "room LOBBY" for the room loader of LOBBY.
    static std::string RoomOrigin(const std::string& room);
    // The innermost source, or null (the page, with undo steps).
    static const CommandSource* Current();

    const std::string& origin() const { return mOrigin; }
    bool keepsUndoStep() const { return mKeepsUndoStep; }

private:
    std::string mOrigin;
    bool mKeepsUndoStep;
    const CommandSource* mOuter;
};
