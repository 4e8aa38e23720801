#pragma once
// What each keyword does: how its text becomes a record and the record a
// command. The core fills in its own keywords and stand-ins for the rest;
// the planning and venue libraries replace the stand-ins with Set when they
// are linked in (the core cannot call them directly).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands/AbstractCommand.h"
#include "engine/io/JsonRecord.h"

enum class RouteKind {
    Commander, // read the record, build the command, execute it through the commander (one undo step)
    Direct,    // act on the text without a command
    ReadOnly,  // read the record and drop it (a bad text still fails)
    None,      // the text is not read
};

struct CommandRoute {
    using ReadFn = std::function<engine::JsonRead<AbstractParameter>(std::string_view)>;
    // The record is null for an empty or blank text.
    using BuildFn =
        std::function<std::shared_ptr<AbstractCommand>(std::shared_ptr<AbstractParameter>, std::string_view rawJson)>;
    using ActFn = std::function<void(std::string_view)>;

    RouteKind kind = RouteKind::Commander;
    std::string recordClass;  // as the keyword table names it; empty when the text is not a record
    std::string commandClass; // empty when no command is built
    ReadFn read;
    BuildFn build;
    ActFn act;
};

class CommandRoutes {
public:
    // The 51 keywords in table order.
    static const std::vector<std::string>& Keywords();
    static const CommandRoute* Find(std::string_view keyword);
    // Replaces a keyword's route; returns the one it replaced. Routes outlive world resets.
    static CommandRoute Set(const std::string& keyword, CommandRoute route);

    // Building blocks for routes.
    template <class T>
    static CommandRoute::ReadFn StrictRead() {
        return [](std::string_view text) {
            engine::JsonRead<T> read = engine::JsonRecord::Read<T>(text);
            return engine::JsonRead<AbstractParameter>{std::move(read.record), std::move(read.error)};
        };
    }
    // Any keys accepted; the record is a PendingParameter tagged with the class it stands for.
    static CommandRoute::ReadFn PendingRead(std::string recordClass);
};
