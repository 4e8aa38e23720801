/*
 * Registers, for each planning keyword, how its text is read into a record and how a command is
 * built from that record. Set fills the table: most entries go through Route, which pairs a read
 * function with a build function wrapped by Build, and the crane data keywords share one template.
 * A few keywords get a separate list route for LoadFileCommand, with a different record class from
 * the one the plain keyword uses. Snapshots are the exception, acting directly with no record or
 * command.
 */
#include "planning/commands/PlanningRoutes.h"

#include "core/commands/CommandRoutes.h"
#include "core/commands/LoadFileCommand.h"
#include "core/commands/ParametersHelper.h"
#include "engine/core/CallOutcome.h"
#include "engine/core/Debug.h"
#include "planning/commands/AddObjectCommand.h"
#include "planning/commands/ClearObjectCommand.h"
#include "planning/commands/CompleteComplexObjectCommand.h"
#include "planning/commands/CraneCommands.h"
#include "planning/commands/EditObjectCommand.h"
#include "planning/commands/EnvironmentCommands.h"
#include "planning/commands/RemoveObjectCommand.h"
#include "planning/commands/SelectObjectCommand.h"
#include "planning/cranes/CabViewCommand.h"
#include "planning/cranes/CraneDataCommands.h"
#include "planning/records/CraneParameters.h"
#include "planning/records/EnvironmentParameters.h"
#include "planning/records/ObjectCommandParameters.h"
#include "planning/views/ScreenShot.h"

namespace {

// Used by the keywords whose record class is not fixed by the keyword; ParseObjectParams picks it
// from the text. The other routes name their record class in StrictRead.
CommandRoute::ReadFn ObjectRead() {
    return [](std::string_view text) { return ParametersHelper::ParseObjectParams(text); };
}

// A blank text gives no record: refused here rather than built into a command.
template <class Make>
CommandRoute::BuildFn Build(std::string keyword, Make make) {
    // Keyword and maker are captured by copy because the route outlives this call. A blank text
    // sent to "AddSkybox" logs the error under that keyword and returns null, and the maker is
    // never called, so makers may count on a record being there.
    return [keyword, make](std::shared_ptr<AbstractParameter> record,
                           std::string_view raw) -> std::shared_ptr<AbstractCommand> {
        if (!record) {
            engine::Debug::LogError(keyword + ": an empty text is no record; nothing done.");
            return nullptr;
        }
        return make(std::move(record), raw);
    };
}

// Leaves the route's kind at its default; a route that acts without building a command, such as
// "TakeSnapshot", is filled in by hand instead.
CommandRoute Route(std::string recordClass, std::string commandClass, CommandRoute::ReadFn read,
                   CommandRoute::BuildFn build) {
    CommandRoute route;
    route.recordClass = std::move(recordClass);
    route.commandClass = std::move(commandClass);
    route.read = std::move(read);
    route.build = std::move(build);
    return route;
}

// The name is worked out before the record is moved into the command. Without a usable name no
// command is built, and NameToRemove has already logged why. The same maker serves objects and
// cranes, since NameToRemove tells them apart by the record's type.
std::shared_ptr<AbstractCommand> MakeRemove(std::shared_ptr<AbstractParameter> record, std::string_view) {
    std::optional<std::string> name = RemoveObjectCommand::NameToRemove(record);
    if (!name) return nullptr;
    return std::make_shared<RemoveObjectCommand>(std::move(record), *name);
}

// The maker for commands that need just the record; the raw text is dropped. A command that merges
// the text later needs its own lambda, as "EditObject" has.
template <class Command>
std::shared_ptr<AbstractCommand> Make(std::shared_ptr<AbstractParameter> record, std::string_view) {
    return std::make_shared<Command>(std::move(record));
}

template <class Record, class Command>
void SetDataRoute(const std::string& keyword) {
    // Both class names come from the types themselves, so they can't drift from the code as a
    // hand-written string could. The command's name is a virtual call, so a temporary command is
    // built with a null record just to ask for it: a command used here must have a constructor
    // that accepts null.
    CommandRoutes::Set(keyword, Route(Record::StaticRecordClass().name(), std::string(Command(nullptr).CommandClass()),
                                      CommandRoutes::StrictRead<Record>(), Build(keyword, Make<Command>)));
}

// The crane data keywords and the cab viewpoint; a command list reads
// "SetCraneColors" into the colour table record.
void SetCraneDataRoutes() {
    SetDataRoute<CraneColorsParameter, CraneColorsCommand>("SetCraneColors");
    SetDataRoute<CraneConfigsParameter, CraneConfigsCommand>("SetCraneConfigs");
    SetDataRoute<CraneDescriptionParameter, CraneDescriptionCommand>("SetCraneDescription");
    SetDataRoute<CraneDimensionsParameter, CraneDimensionsCommand>("SetCraneDimensions");
    SetDataRoute<CraneGraphicsParameter, CraneGraphicsCommand>("SetCraneGraphics");
    SetDataRoute<CraneLoadChartNotesParameter, CraneLoadChartNotesCommand>("SetCraneLoadChartNotes");
    // This keyword ends in "Parameter", unlike its neighbours. Callers must send it exactly so, as
    // the keyword is the key of the route.
    SetDataRoute<CraneWeightsParameter, CraneWeightsCommand>("SetCraneWeightsParameter");
    SetDataRoute<AddBoomModeParameter, AddBoomModeCommand>("AddBoomMode");
    SetDataRoute<AddBoomConfigParameter, AddBoomConfigCommand>("AddBoomConfig");
    SetDataRoute<AddJoystickConfigParameter, AddJoystickConfigCommand>("AddJoystickConfig");
    SetDataRoute<EditJoystickConfigParameter, EditJoystickConfigCommand>("EditJoystickConfig");
    SetDataRoute<CollisionParameter, CollisionDetectionCommand>("CollisionDetection");
    SetDataRoute<CabViewParameter, CabViewCommand>("SetCabViewpoint");
    // The same keyword has two routes: the plain one above reads a CraneColorsParameter for
    // CraneColorsCommand, while a list line reads the plural CraneColorsParameters for the command
    // SetCraneColors. A change to one does not reach the other.
    LoadFileCommand::SetListRoute("SetCraneColors", Route("CraneColorsParameters", "SetCraneColors",
                                                          CommandRoutes::StrictRead<CraneColorsParameters>(),
                                                          Build("SetCraneColors", Make<SetCraneColors>)));
}

} // namespace

void PlanningRoutes::Set() {
    // A description standing where other routes give a class name, as the record's class varies
    // with the text.
    const std::string objectRecord = "object record by \"Type\"";
    CommandRoutes::Set(
        "AddObject", Route(objectRecord, "AddObjectCommand", ObjectRead(), Build("AddObject", Make<AddObjectCommand>)));
    CommandRoutes::Set("EditObject",
                       Route(objectRecord, "EditObjectCommand", ObjectRead(),
                             Build("EditObject", [](std::shared_ptr<AbstractParameter> r, std::string_view raw) {
                                 // The raw text goes along with the record because the edit merges
                                 // only the keys present in it, which a parsed record no longer
                                 // shows. It is copied into a string because the command keeps it
                                 // for a wait that can outlast the caller's buffer.
                                 return std::make_shared<EditObjectCommand>(std::move(r), std::string(raw));
                             })));
    CommandRoutes::Set("RemoveObject",
                       Route(objectRecord, "RemoveObjectCommand", ObjectRead(), Build("RemoveObject", MakeRemove)));
    // Shares RemoveObjectCommand with "RemoveObject". The RemoveCraneParameter record is what
    // makes the command accept nothing but a crane, so this route must keep that record class.
    CommandRoutes::Set("RemoveCrane",
                       Route("RemoveCraneParameter", "RemoveObjectCommand",
                             CommandRoutes::StrictRead<RemoveCraneParameter>(), Build("RemoveCrane", MakeRemove)));
    CommandRoutes::Set("ClearSubObjects", Route(objectRecord, "ClearObjectCommand", ObjectRead(),
                                                Build("ClearSubObjects", Make<ClearObjectCommand>)));
    CommandRoutes::Set("CompleteComplexObject",
                       Route("CompleteComplexObjectParameter", "CompleteComplexObjectCommand",
                             CommandRoutes::StrictRead<CompleteComplexObjectParameter>(),
                             Build("CompleteComplexObject", Make<CompleteComplexObjectCommand>)));
    CommandRoutes::Set("SelectObject",
                       Route("SelectObjectParameter", "SelectObjectCommand",
                             CommandRoutes::StrictRead<SelectObjectParameter>(),
                             Build("SelectObject", [](std::shared_ptr<AbstractParameter> r, std::string_view) {
                                 // The flag is set here, on the shared record and before the
                                 // command takes it, so it marks selections that come through this
                                 // route. A SelectObjectCommand built elsewhere keeps whatever its
                                 // record says.
                                 if (auto select = RecordAs<SelectObjectParameter>(r)) select->CalledFromBrowser = true;
                                 return std::make_shared<SelectObjectCommand>(std::move(r));
                             })));
    CommandRoutes::Set("SelectObjectToScale", Route("SelectImageParameter", "SelectImageToScaleCommand",
                                                    CommandRoutes::StrictRead<SelectImageParameter>(),
                                                    Build("SelectObjectToScale", Make<SelectImageToScaleCommand>)));
    CommandRoutes::Set("View3DObject", Route("View3DObjectParameter", "View3DObjectCommand",
                                             CommandRoutes::StrictRead<View3DObjectParameter>(),
                                             Build("View3DObject", Make<View3DObjectCommand>)));
    CommandRoutes::Set("View2DObject", Route("View2DObjectParameter", "View2DObjectCommand",
                                             CommandRoutes::StrictRead<View2DObjectParameter>(),
                                             Build("View2DObject", Make<View2DObjectCommand>)));

    CommandRoutes::Set("AddCrane",
                       Route("CraneParameters", "AddCraneCommand", CommandRoutes::StrictRead<CraneParameters>(),
                             Build("AddCrane", Make<AddCraneCommand>)));
    CommandRoutes::Set("AddCraneLevel",
                       Route("CraneLevelParameters", "AddCraneLevel", CommandRoutes::StrictRead<CraneLevelParameters>(),
                             Build("AddCraneLevel", Make<AddCraneLevel>)));
    // Reads the same record class as "AddCraneLevel" but also hands over a copy of the raw text,
    // so the two routes are not interchangeable.
    CommandRoutes::Set("EditCraneLevel",
                       Route("CraneLevelParameters", "EditCraneLevelCommand",
                             CommandRoutes::StrictRead<CraneLevelParameters>(),
                             Build("EditCraneLevel", [](std::shared_ptr<AbstractParameter> r, std::string_view raw) {
                                 return std::make_shared<EditCraneLevelCommand>(std::move(r), std::string(raw));
                             })));
    CommandRoutes::Set("SetCurrentCrane", Route("SelectCraneParameter", "SetCurrentCraneCommand",
                                                CommandRoutes::StrictRead<SelectCraneParameter>(),
                                                Build("SetCurrentCrane", Make<SetCurrentCraneCommand>)));

    CommandRoutes::Set("ChangeSunPosition", Route("SunPositionParameter", "SetSunPositionCommand",
                                                  CommandRoutes::StrictRead<SunPositionParameter>(),
                                                  Build("ChangeSunPosition", Make<SetSunPositionCommand>)));
    CommandRoutes::Set("AddSkybox",
                       Route("SkyboxParameter", "AddSkyboxCommand", CommandRoutes::StrictRead<SkyboxParameter>(),
                             Build("AddSkybox", Make<AddSkyboxCommand>)));
    // Takes the same record class as "SelectObject" but leaves CalledFromBrowser alone and builds
    // the waiting camera command.
    CommandRoutes::Set("SetCameraTarget", Route("SelectObjectParameter", "SetCameraSelectionCommand",
                                                CommandRoutes::StrictRead<SelectObjectParameter>(),
                                                Build("SetCameraTarget", Make<SetCameraSelectionCommand>)));

    CommandRoute snapshot;
    // A Direct route has an act in place of read and build. No command object comes of it, so
    // there is nothing here to undo.
    snapshot.kind = RouteKind::Direct;
    snapshot.act = [](std::string_view) {
        if (ScreenShot* shot = ScreenShot::Instance()) {
            shot->TakeSnapshot();
        } else {
            engine::Debug::LogWarning("TakeSnapshot: there is no ScreenShot in the scene; nothing done.");
            // With no return value to carry the failure, the refusal is reported through
            // CallOutcome.
            engine::CallOutcome::Refuse();
        }
    };
    CommandRoutes::Set("TakeSnapshot", std::move(snapshot));

    SetCraneDataRoutes();

    // List lines of these two are read into the common record itself.
    LoadFileCommand::SetListRoute("RemoveObject", Route("BaseObjectSettingsParameter", "RemoveObjectCommand",
                                                        CommandRoutes::StrictRead<BaseObjectSettingsParameter>(),
                                                        Build("RemoveObject", MakeRemove)));
    // The plain "ClearSubObjects" route reads an object record by its type; a list line needs no
    // more than the common fields. Both build the same command.
    LoadFileCommand::SetListRoute("ClearSubObjects", Route("BaseObjectSettingsParameter", "ClearObjectCommand",
                                                           CommandRoutes::StrictRead<BaseObjectSettingsParameter>(),
                                                           Build("ClearSubObjects", Make<ClearObjectCommand>)));
}
