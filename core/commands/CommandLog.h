#pragma once
// An optional log line for every keyword command that runs (the application
// turns it on; tests and tools leave it off). Record texts are not logged:
// they can carry attendee data.
#include <string_view>

struct CommandLog {
    static void SetEnabled(bool enabled);
    static bool enabled();
    // `origin`: "page" for the entry operations, "list" for lines of a command list.
    static void Executed(std::string_view origin, std::string_view keyword);
    // "Undo: <CommandClass>" / "Redo: <CommandClass>"; an empty class: nothing to undo or redo.
    static void Undone(std::string_view commandClass);
    static void Redone(std::string_view commandClass);
};
