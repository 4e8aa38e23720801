/*
 * Writes command, undo and redo lines to the engine log while one shared switch, off at start, is
 * on; the logging methods test it before they build any text.
 */
#include "core/commands/CommandLog.h"

#include <string>

#include "engine/core/Debug.h"

namespace {
bool& Enabled() {
    static bool enabled = false;
    return enabled;
}
} // namespace

void CommandLog::SetEnabled(bool enabled) { Enabled() = enabled; }
bool CommandLog::enabled() { return Enabled(); }

// Executed("page", "AddBooth") gives "Command (page): AddBooth".
void CommandLog::Executed(std::string_view origin, std::string_view keyword) {
    if (!Enabled()) return;
    engine::Debug::Log("Command (" + std::string(origin) + "): " + std::string(keyword));
}

void CommandLog::Undone(std::string_view commandClass) {
    if (!Enabled()) return;
    engine::Debug::Log(commandClass.empty() ? std::string("Undo: nothing to undo")
                                            : "Undo: " + std::string(commandClass));
}

void CommandLog::Redone(std::string_view commandClass) {
    if (!Enabled()) return;
    engine::Debug::Log(commandClass.empty() ? std::string("Redo: nothing to redo")
                                            : "Redo: " + std::string(commandClass));
}
