/*
 * Registers the planning record classes by calling StaticRecordClass on each and dropping the
 * result, so the calls matter only for their side effect. It has to run before commands or stored
 * scenes are read by record name. A new record type needs its own line here besides its VQ_RECORD.
 */
#include "planning/records/PlanningRecords.h"

#include "planning/commands/CompleteComplexObjectCommand.h"
#include "planning/records/BoxSettingsParameter.h"
#include "planning/records/CraneParameters.h"
#include "planning/records/CustomSettingsParameter.h"
#include "planning/records/EnvironmentParameters.h"
#include "planning/records/GroundSettingsParameter.h"
#include "planning/records/ObjectCommandParameters.h"
#include "planning/records/ShapeSettingsParameters.h"
#include "planning/supportlines/SupportLinesParameter.h"

void PlanningRecords::Register() {
    // The shared bases come ahead of the records derived from them, here and for the box and model
    // records further down.
    BaseObjectSettingsParameter::StaticRecordClass();
    WidthHeightLengthSettingsParameter::StaticRecordClass();
    ComplexSettingsParameter::StaticRecordClass();
    DimensionsSettingsParameter::StaticRecordClass();
    CylinderSettingsParameter::StaticRecordClass();
    ZCylinderSettingsParameter::StaticRecordClass();
    SphereSettingsParameter::StaticRecordClass();
    TextSettingsParameter::StaticRecordClass();
    BoxSettingsParameter::StaticRecordClass();
    CustomSettingsParameter::StaticRecordClass();
    CompleteComplexObjectParameter::StaticRecordClass();
    SelectObjectParameter::StaticRecordClass();
    SelectImageParameter::StaticRecordClass();
    View2DObjectParameter::StaticRecordClass();
    View3DObjectParameter::StaticRecordClass();
    ShowJobsiteParameter::StaticRecordClass();
    RemoveCraneParameter::StaticRecordClass();
    // The ground and line records build on the box record, and the crane model below on the
    // downloaded-model record, but each is a class with its own name and needs its own entry.
    GroundSettingsParameter::StaticRecordClass();
    LineDistanceParameter::StaticRecordClass();
    CraneSettingParameter::StaticRecordClass();
    CraneParameters::StaticRecordClass();
    CraneLevelParameters::StaticRecordClass();
    SelectCraneParameter::StaticRecordClass();
    SunPositionParameter::StaticRecordClass();
    SkyboxParameter::StaticRecordClass();
    SupportLinesParameter::StaticRecordClass();
}
