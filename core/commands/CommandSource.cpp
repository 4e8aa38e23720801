/*
 * Keeps a chain of live scopes through one static pointer: construction saves the pointer and
 * takes its place, destruction puts the saved one back, so scopes must end in reverse order.
 */
#include "core/commands/CommandSource.h"

namespace {
const CommandSource*& Innermost() {
    static const CommandSource* current = nullptr;
    return current;
}
} // namespace

CommandSource::CommandSource(std::string origin, bool keepsUndoStep)
    : mOrigin(std::move(origin)), mKeepsUndoStep(keepsUndoStep), mOuter(Innermost()) {
    Innermost() = this;
}

CommandSource::~CommandSource() { Innermost() = mOuter; }

std::string CommandSource::RoomOrigin(const std::string& room) { return "room " + room; }

const CommandSource* CommandSource::Current() { return Innermost(); }
