#pragma once
// The crane data commands: each keeps its record under its own type and takes
// one undo step; executing and undoing change nothing, except the command-list
// colour form (SetCraneColors), which fills the crane's part-colour table.
#include <map>
#include <memory>
#include <string_view>

#include "core/commands/AbstractCommand.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "planning/cranes/CraneDataParameters.h"
#include "planning/records/CraneParameters.h"

class CraneLogic;

// A command that only keeps its record, typed (null when the record is of another class).
template <class Record>
class CraneDataCommand : public AbstractCommand {
public:
    explicit CraneDataCommand(std::shared_ptr<AbstractParameter> aParams)
        : AbstractCommand(aParams), mRecord(RecordAs<Record>(aParams)) {}
    const std::shared_ptr<Record>& TypedRecord() const { return mRecord; }

protected:
    std::shared_ptr<Record> mRecord;
};

#define VQ_CRANE_DATA_COMMAND(Name, Record)                                                                            \
    class Name : public CraneDataCommand<Record> {                                                                     \
    public:                                                                                                            \
        using CraneDataCommand<Record>::CraneDataCommand;                                                              \
        std::string_view CommandClass() const override { return #Name; }                                               \
    };

VQ_CRANE_DATA_COMMAND(CraneColorsCommand, CraneColorsParameter)
VQ_CRANE_DATA_COMMAND(CraneConfigsCommand, CraneConfigsParameter)
VQ_CRANE_DATA_COMMAND(CraneDescriptionCommand, CraneDescriptionParameter)
VQ_CRANE_DATA_COMMAND(CraneDimensionsCommand, CraneDimensionsParameter)
VQ_CRANE_DATA_COMMAND(CraneGraphicsCommand, CraneGraphicsParameter)
VQ_CRANE_DATA_COMMAND(CraneLoadChartNotesCommand, CraneLoadChartNotesParameter)
VQ_CRANE_DATA_COMMAND(CraneWeightsCommand, CraneWeightsParameter)
VQ_CRANE_DATA_COMMAND(AddBoomModeCommand, AddBoomModeParameter)
VQ_CRANE_DATA_COMMAND(AddBoomConfigCommand, AddBoomConfigParameter)
VQ_CRANE_DATA_COMMAND(AddJoystickConfigCommand, AddJoystickConfigParameter)
VQ_CRANE_DATA_COMMAND(EditJoystickConfigCommand, EditJoystickConfigParameter)
VQ_CRANE_DATA_COMMAND(CollisionDetectionCommand, CollisionParameter)

#undef VQ_CRANE_DATA_COMMAND

// The command-list colour form: for the crane named by "Parent", each crane part
// whose name is a key of the record takes that colour (of the parts, only Carrier
// has one). Undo puts the table back as it was.
class SetCraneColors : public CraneDataCommand<CraneColorsParameters> {
public:
    using CraneDataCommand<CraneColorsParameters>::CraneDataCommand;
    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "SetCraneColors"; }

    // The record's colour text for a crane part, or null when it has no key of the part's name.
    static const std::string* ColorOfPart(const CraneColorsParameters& record, CraneParts part);

private:
    engine::Ref<engine::GameObject> mCrane;
    std::map<CraneParts, engine::Color> mPrevious;
};
