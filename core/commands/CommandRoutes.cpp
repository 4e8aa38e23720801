#include "core/commands/CommandRoutes.h"

#include <map>

#include "core/commands/CommandLists.h"
#include "core/commands/CoreCommands.h"
#include "core/commands/Keywords.h"
#include "core/commands/ParametersHelper.h"
#include "engine/core/CallOutcome.h"
#include "engine/core/Debug.h"

namespace {

// The returned function holds its own copies of both names and copies them again into each
// command, so it can be called any number of times. The raw text is ignored.
CommandRoute::BuildFn NotBuilt(std::string commandClass, std::string keyword) {
    return [commandClass, keyword](std::shared_ptr<AbstractParameter> record, std::string_view) {
        return std::make_shared<NotBuiltCommand>(std::move(record), commandClass, keyword);
    };
}

CommandRoute Pending(const std::string& keyword, std::string recordClass, std::string commandClass) {
    CommandRoute route;
    route.recordClass = recordClass;
    route.commandClass = commandClass;
    route.read = CommandRoutes::PendingRead(std::move(recordClass));
    route.build = NotBuilt(std::move(commandClass), keyword);
    return route;
}

CommandRoute PendingObject(const std::string& keyword, std::string commandClass) {
    CommandRoute route;
    // A description rather than a class name: ParseObjectParams picks the record class from the
    // text, so no single name fits.
    route.recordClass = "object record by \"Type\"";
    route.commandClass = commandClass;
    route.read = [](std::string_view text) { return ParametersHelper::ParseObjectParams(text); };
    route.build = NotBuilt(std::move(commandClass), keyword);
    return route;
}

// Logs and refuses, so the caller learns that nothing ran. For SaveScene the line reads
// "SaveScene: saving scenes is not built yet; nothing done."
CommandRoute DirectNotBuilt(const std::string& keyword, std::string recordClass, std::string what) {
    CommandRoute route;
    route.kind = RouteKind::Direct;
    route.recordClass = std::move(recordClass);
    route.act = [keyword, what](std::string_view) {
        engine::Debug::LogWarning(keyword + ": " + what + " is not built yet; nothing done.");
        engine::CallOutcome::Refuse();
    };
    return route;
}

// Joins a strict read of Record with the making of a Command. With keepsRawJson the command also
// receives the JSON text as its own string, next to the record read from it.
template <class Record, class Command>
CommandRoute Core(std::string recordClass, std::string commandClass, bool keepsRawJson) {
    CommandRoute route;
    route.recordClass = std::move(recordClass);
    route.commandClass = std::move(commandClass);
    route.read = CommandRoutes::StrictRead<Record>();
    if (keepsRawJson)
        route.build = [](std::shared_ptr<AbstractParameter> record,
                         std::string_view raw) -> std::shared_ptr<AbstractCommand> {
            // keepsRawJson is a run-time value, so both lambdas are compiled for every Command;
            // without this test a Command lacking the constructor would not compile. The flag has
            // to match a constructor the Command has, or build returns null.
            if constexpr (std::is_constructible_v<Command, std::shared_ptr<AbstractParameter>, std::string>)
                return std::make_shared<Command>(std::move(record), std::string(raw));
            else
                return nullptr;
        };
    else
        route.build = [](std::shared_ptr<AbstractParameter> record,
                         std::string_view) -> std::shared_ptr<AbstractCommand> {
            if constexpr (std::is_constructible_v<Command, std::shared_ptr<AbstractParameter>>)
                return std::make_shared<Command>(std::move(record));
            else
                return nullptr;
        };
    return route;
}

std::map<std::string, CommandRoute, std::less<>> DefaultRoutes() {
    std::map<std::string, CommandRoute, std::less<>> r;
    // Settings, user modes, capture and interface requests: built here.
    r["EditSettings"] = Core<Settings, EditSettingsCommand>("Settings", "EditSettingsCommand", true);
    // Same record and command as EditSettings; the two keywords differ in name alone.
    r["EditCrane"] = Core<Settings, EditSettingsCommand>("Settings", "EditSettingsCommand", true);
    r["UISettings"] = Core<UIParameters, UICommands>("UIParameters", "UICommands", true);
    r["SetViewMode"] =
        Core<UserModeParameter, ChangeUserModeCommand>("UserModeParameter", "ChangeUserModeCommand", false);
    r["EditIncrement"] =
        Core<IncrementParameter, EditIncrementCommand>("IncrementParameter", "EditIncrementCommand", false);
    r["RequestImageCapture"] =
        Core<RequestImageParameter, RequestImageCommand>("RequestImageParameter", "RequestImageCommand", false);
    r["RequestWindowCapture"] = Core<RequestImageParameter, RequestWindowCaptureCommand>(
        "RequestImageParameter", "RequestWindowCaptureCommand", false);
    {
        CommandRoute notify;
        // The strict read still checks the text, but no build function is set because the record
        // is dropped.
        notify.kind = RouteKind::ReadOnly;
        notify.recordClass = "RequestNotificationParameter";
        notify.read = CommandRoutes::StrictRead<RequestNotificationParameter>();
        r["RequestNotification"] = notify;
    }
    {
        CommandRoute show;
        // Set explicitly because a new route is of kind Commander, which needs a read and a build
        // function.
        show.kind = RouteKind::None;
        r["ShowJobsite"] = show;
    }

    // Planning objects.
    r["AddObject"] = PendingObject("AddObject", "AddObjectCommand");
    r["EditObject"] = PendingObject("EditObject", "EditObjectCommand");
    r["ClearSubObjects"] = PendingObject("ClearSubObjects", "ClearObjectCommand");
    r["RemoveObject"] = PendingObject("RemoveObject", "RemoveObjectCommand");
    // The command name need not follow the keyword: RemoveCrane names RemoveObjectCommand, as
    // RemoveObject does above.
    struct Row {
        const char* keyword;
        const char* record;
        const char* command;
    };
    const Row pending[] = {
        {"RemoveCrane", "RemoveCraneParameter", "RemoveObjectCommand"},
        {"CompleteComplexObject", "CompleteComplexObjectParameter", "CompleteComplexObjectCommand"},
        {"SelectObject", "SelectObjectParameter", "SelectObjectCommand"},
        {"SelectObjectToScale", "SelectImageParameter", "SelectImageToScaleCommand"},
        {"View3DObject", "View3DObjectParameter", "View3DObjectCommand"},
        {"View2DObject", "View2DObjectParameter", "View2DObjectCommand"},
        // Cranes.
        {"AddCrane", "CraneParameters", "AddCraneCommand"},
        {"AddCraneLevel", "CraneLevelParameters", "AddCraneLevel"},
        {"EditCraneLevel", "CraneLevelParameters", "EditCraneLevelCommand"},
        {"SetCurrentCrane", "SelectCraneParameter", "SetCurrentCraneCommand"},
        {"SetCraneColors", "CraneColorsParameter", "CraneColorsCommand"},
        {"SetCraneConfigs", "CraneConfigsParameter", "CraneConfigsCommand"},
        {"SetCraneDescription", "CraneDescriptionParameter", "CraneDescriptionCommand"},
        {"SetCraneDimensions", "CraneDimensionsParameter", "CraneDimensionsCommand"},
        {"SetCraneGraphics", "CraneGraphicsParameter", "CraneGraphicsCommand"},
        {"SetCraneLoadChartNotes", "CraneLoadChartNotesParameter", "CraneLoadChartNotesCommand"},
        {"SetCraneWeightsParameter", "CraneWeightsParameter", "CraneWeightsCommand"},
        {"AddBoomMode", "AddBoomModeParameter", "AddBoomModeCommand"},
        {"AddBoomConfig", "AddBoomConfigParameter", "AddBoomConfigCommand"},
        {"AddJoystickConfig", "AddJoystickConfigParameter", "AddJoystickConfigCommand"},
        {"EditJoystickConfig", "EditJoystickConfigParameter", "EditJoystickConfigCommand"},
        {"CollisionDetection", "CollisionParameter", "CollisionDetectionCommand"},
        {"SetCabViewpoint", "CabViewParameter", "CabViewCommand"},
        // Environment and views.
        {"ChangeSunPosition", "SunPositionParameter", "SetSunPositionCommand"},
        {"AddSkybox", "SkyboxParameter", "AddSkyboxCommand"},
        {"SetCameraTarget", "SelectObjectParameter", "SetCameraSelectionCommand"},
        // Venue rooms and booths.
        {"AddConferenceHall", "AddConferenceHallParameter", "AddConferenceHallCommand"},
        {"AddMeetingRoom", "AddMeetingRoomParameter", "AddMeetingRoomCommand"},
        {"AddLobby", "AddLobbyParameter", "AddLobbyCommand"},
        {"AddBooth", "AddBoothParameter", "AddBoothCommand"},
        {"AddBoothImage", "AddBoothImageParameter", "AddBoothImageCommand"},
        {"LoadMovie", "LoadMovieParameter", "LoadMovieCommand"},
    };
    // The AddLobby row, for example, becomes a route that accepts any keys, tags the record
    // "AddLobbyParameter" and builds a NotBuiltCommand for "AddLobbyCommand".
    for (const Row& row : pending) r[row.keyword] = Pending(row.keyword, row.record, row.command);

    r["TakeSnapshot"] = DirectNotBuilt("TakeSnapshot", "", "the snapshot component");
    r["SaveScene"] = DirectNotBuilt("SaveScene", "scene name", "saving scenes");
    r["LoadScene"] = DirectNotBuilt("LoadScene", "scene name", "loading stored scenes");
    // Command lists.
    CommandLists::AddRoutes(r);
    return r;
}

// Filled on the first call, whether that comes from Find or Set. A library that calls Set early
// therefore replaces a default already in place, and the defaults cannot overwrite its route
// later.
std::map<std::string, CommandRoute, std::less<>>& Routes() {
    static std::map<std::string, CommandRoute, std::less<>> routes = DefaultRoutes();
    return routes;
}

} // namespace

const std::vector<std::string>& CommandRoutes::Keywords() {
#define VQ_KEYWORD_NAME(name) #name,
    // Expands the same keyword macro that declares the entry object's operations, so names and
    // order agree with them. The list is separate from the route table: a keyword added through
    // Set does not appear in it.
    static const std::vector<std::string> keywords{VQ_COMMAND_KEYWORDS(VQ_KEYWORD_NAME)};
#undef VQ_KEYWORD_NAME
    return keywords;
}

const CommandRoute* CommandRoutes::Find(std::string_view keyword) {
    auto& routes = Routes();
    // The map's std::less<> comparator accepts a string_view, so no temporary std::string is made.
    // Map entries do not move when others are added, so the returned pointer stays good.
    auto it = routes.find(keyword);
    return it == routes.end() ? nullptr : &it->second;
}

CommandRoute CommandRoutes::Set(const std::string& keyword, CommandRoute route) {
    // A keyword not yet in the table gets a new slot here, and the route returned is then an empty
    // one of kind Commander without functions. Otherwise the returned route can be handed to Set
    // again to restore it.
    CommandRoute& slot = Routes()[keyword];
    CommandRoute previous = std::move(slot);
    slot = std::move(route);
    return previous;
}

CommandRoute::ReadFn CommandRoutes::PendingRead(std::string recordClass) {
    return [recordClass](std::string_view text) {
        engine::JsonRead<engine::Record> read =
            engine::JsonRecord::ReadAs(PendingParameter::StaticRecordClass(), text, engine::JsonReadMode::Lenient);
        // Blank or unreadable text gives no record, and the tag is then skipped. The cast holds
        // because ReadAs was given PendingParameter's record class.
        if (read.record) static_cast<PendingParameter&>(*read.record).ClassType = recordClass;
        // A unique_ptr does not convert from base to derived by itself, so the record is released,
        // cast and owned again at once; a null record passes through as null, along with the error
        // text.
        return engine::JsonRead<AbstractParameter>{
            std::unique_ptr<AbstractParameter>(static_cast<AbstractParameter*>(read.record.release())),
            std::move(read.error)};
    };
}
