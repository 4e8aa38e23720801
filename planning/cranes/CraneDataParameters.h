/*
 * Maps crane data between named text keys and plain members. Each struct with data of its own
 * pairs key strings with member pointers in a static Fields(), while VQ_RECORD ties the struct to
 * its base. The commands in CraneDataCommands.h ask for their record by type, so two structs with
 * the same keys still cannot stand in for each other. A new value needs both a member and a Field
 * entry, as a member alone has no key.
 */
#pragma once
// The crane data records of the page and the command lists: colours,
// configurations, description, dimensions, graphics, boom modes and
// configurations, joystick configurations and the collision-detection
// request. Read strictly: a key a record lacks fails the read.
#include <string>

#include "core/commands/AbstractParameter.h"

// Not to be confused with CraneColorsParameters below, whose name differs by one letter: this one
// belongs to CraneColorsCommand, which only keeps it, while the other drives SetCraneColors and
// does change a crane.
struct CraneColorsParameter : AbstractParameter {
    std::string Crane;

    VQ_RECORD(CraneColorsParameter, AbstractParameter)
    static void Fields(engine::RecordFields<CraneColorsParameter>& f) {
        f.Field("Crane", &CraneColorsParameter::Crane);
    }
};

// The command-list form: the crane's name and a "#rrggbb" colour per part.
struct CraneColorsParameters : AbstractParameter {
    // Parent names the crane to paint; the other members, Crane included, are colour texts. An
    // empty text is a valid way to give no colour, and SetCraneColors skips it without a warning.
    std::string Parent, BoomSection, Carrier, Counterweight, Crane, CraneTrim, Lattice, Outrigger, Upperworks,
        UpperworksTrim;

    VQ_RECORD(CraneColorsParameters, AbstractParameter)
    static void Fields(engine::RecordFields<CraneColorsParameters>& f) {
        using P = CraneColorsParameters;
        // These keys also matter to SetCraneColors::ColorOfPart(), which has its own table of the
        // nine colour members. A colour added here is not seen there until that table lists it
        // too, under a name that also occurs in kParts.
        f.Field("Parent", &P::Parent)
            .Field("BoomSection", &P::BoomSection)
            .Field("Carrier", &P::Carrier)
            .Field("Counterweight", &P::Counterweight)
            .Field("Crane", &P::Crane)
            .Field("CraneTrim", &P::CraneTrim)
            .Field("Lattice", &P::Lattice)
            .Field("Outrigger", &P::Outrigger)
            .Field("Upperworks", &P::Upperworks)
            .Field("UpperworksTrim", &P::UpperworksTrim);
    }
};

// Twenty numbered texts held as separate members. The underscore belongs to the key as well as to
// the member, since a C++ name cannot start with a digit.
struct CraneConfigsParameter : AbstractParameter {
    std::string _1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20;

    VQ_RECORD(CraneConfigsParameter, AbstractParameter)
    static void Fields(engine::RecordFields<CraneConfigsParameter>& f) {
        using P = CraneConfigsParameter;
        // The order of this array decides which member gets which key, because the loop builds the
        // key from the position: i = 0 pairs "_1" with _1, and i = 19 pairs "_20" with _20.
        // Swapping two entries would silently swap their values.
        std::string P::*const configs[] = {&P::_1,  &P::_2,  &P::_3,  &P::_4,  &P::_5,  &P::_6,  &P::_7,
                                           &P::_8,  &P::_9,  &P::_10, &P::_11, &P::_12, &P::_13, &P::_14,
                                           &P::_15, &P::_16, &P::_17, &P::_18, &P::_19, &P::_20};
        // The bound has to equal the length of the array. A 21st text would need a member, an
        // array entry and a larger bound; raising the bound alone would read past the end.
        for (int i = 0; i < 20; ++i) f.Field("_" + std::to_string(i + 1), configs[i]);
    }
};

// One flat record of a crane's figures, which CraneDescriptionCommand keeps without acting on
// them. Numbers start at 0 so that a record built in code never holds indeterminate values.
struct CraneDescriptionParameter : AbstractParameter {
    std::string Make, Model;
    float BoomPinHeight = 0, BoomPinRadius = 0, HeightOnOutriggers = 0;
    // The number at the end of each name is part of the key. The steps are uneven (0, 25, 33, 50,
    // 66, 75, 83), so the keys cannot be generated by a loop with a fixed step.
    float OutriggerLength_0 = 0, OutriggerLength_25 = 0, OutriggerLength_33 = 0, OutriggerLength_50 = 0,
          OutriggerLength_66 = 0, OutriggerLength_75 = 0, OutriggerLength_83 = 0;
    float Tonnage = 0, OperatingWeight = 0;
    std::string EngineType;
    float EngineHorsePower = 0, MaxWinchLinePull = 0, MaxWinchSpeed = 0, MaxDutyCycleCapacity = 0,
          MaxDutyCycleBoomLength = 0, MaxCraneSpeed = 0;
    float MinBoomAngle = 0, MaxBoomAngle = 0, MinLuffingOffset = 0, MaxLuffingOffset = 0, MinSwingAngle = 0,
          MaxSwingAngle = 0;
    // Whole-number codes, unlike the float measurements around them. They are kept as plain int,
    // so nothing in this record limits them to a known set of values.
    int BoomType = 0, BaseType = 0;
    float Counterweight = 0, CarbodyCounterweight = 0, TrailingCounterweight = 0;
    // Four corner values and a separate one for the front. Each is read from its own key; the
    // front value is not worked out from the two front corners.
    float OutriggerPct_FrontRight = 0, OutriggerPct_FrontLeft = 0, OutriggerPct_RearRight = 0,
          OutriggerPct_RearLeft = 0, OutriggerPct_Front = 0;
    float NetLoadWeight = 0, ChartCapacity = 0;
    std::string ID;
    // Separate from the viewpoint in CabViewParameter: CabViewCommand builds its preference from
    // that record alone, so changing these values does not move the stored cab view.
    float CabX = 0, CabY = 0, CabZ = 0, CabLength = 0, CabWidth = 0, CabHeight = 0;
    std::string BoomConfig;
    float BoomLength = 0;

    VQ_RECORD(CraneDescriptionParameter, AbstractParameter)
    static void Fields(engine::RecordFields<CraneDescriptionParameter>& f) {
        using P = CraneDescriptionParameter;
        // The strings are the names used in the text and the pointers are the C++ side. Renaming a
        // member therefore leaves the text format as it is, whereas editing a string changes which
        // texts can be read.
        f.Field("Make", &P::Make)
            .Field("Model", &P::Model)
            .Field("BoomPinHeight", &P::BoomPinHeight)
            .Field("BoomPinRadius", &P::BoomPinRadius)
            .Field("HeightOnOutriggers", &P::HeightOnOutriggers)
            .Field("OutriggerLength_0", &P::OutriggerLength_0)
            .Field("OutriggerLength_25", &P::OutriggerLength_25)
            .Field("OutriggerLength_33", &P::OutriggerLength_33)
            .Field("OutriggerLength_50", &P::OutriggerLength_50)
            .Field("OutriggerLength_66", &P::OutriggerLength_66)
            .Field("OutriggerLength_75", &P::OutriggerLength_75)
            .Field("OutriggerLength_83", &P::OutriggerLength_83)
            .Field("Tonnage", &P::Tonnage)
            .Field("OperatingWeight", &P::OperatingWeight)
            .Field("EngineType", &P::EngineType)
            .Field("EngineHorsePower", &P::EngineHorsePower)
            .Field("MaxWinchLinePull", &P::MaxWinchLinePull)
            .Field("MaxWinchSpeed", &P::MaxWinchSpeed)
            .Field("MaxDutyCycleCapacity", &P::MaxDutyCycleCapacity)
            .Field("MaxDutyCycleBoomLength", &P::MaxDutyCycleBoomLength)
            .Field("MaxCraneSpeed", &P::MaxCraneSpeed)
            .Field("MinBoomAngle", &P::MinBoomAngle)
            .Field("MaxBoomAngle", &P::MaxBoomAngle)
            .Field("MinLuffingOffset", &P::MinLuffingOffset)
            .Field("MaxLuffingOffset", &P::MaxLuffingOffset)
            .Field("MinSwingAngle", &P::MinSwingAngle)
            .Field("MaxSwingAngle", &P::MaxSwingAngle)
            .Field("BoomType", &P::BoomType)
            .Field("BaseType", &P::BaseType)
            .Field("Counterweight", &P::Counterweight)
            .Field("CarbodyCounterweight", &P::CarbodyCounterweight)
            .Field("TrailingCounterweight", &P::TrailingCounterweight)
            .Field("OutriggerPct_FrontRight", &P::OutriggerPct_FrontRight)
            .Field("OutriggerPct_FrontLeft", &P::OutriggerPct_FrontLeft)
            .Field("OutriggerPct_RearRight", &P::OutriggerPct_RearRight)
            .Field("OutriggerPct_RearLeft", &P::OutriggerPct_RearLeft)
            .Field("OutriggerPct_Front", &P::OutriggerPct_Front)
            .Field("NetLoadWeight", &P::NetLoadWeight)
            .Field("ChartCapacity", &P::ChartCapacity)
            .Field("ID", &P::ID)
            .Field("CabX", &P::CabX)
            .Field("CabY", &P::CabY)
            .Field("CabZ", &P::CabZ)
            .Field("CabLength", &P::CabLength)
            .Field("CabWidth", &P::CabWidth)
            .Field("CabHeight", &P::CabHeight)
            .Field("BoomConfig", &P::BoomConfig)
            .Field("BoomLength", &P::BoomLength);
    }
};

// Tailswing stands alone; the other twelve values are the same six sides (left, right, front,
// back, top, bottom) given once for the carrier and once for the slewing part. The record does not
// check that opposite sides agree.
struct CraneDimensionsParameter : AbstractParameter {
    float Tailswing = 0, CarrierLeft = 0, CarrierRight = 0, CarrierFront = 0, CarrierBack = 0, CarrierTop = 0,
          CarrierBottom = 0, SlewingLeft = 0, SlewingRight = 0, SlewingFront = 0, SlewingBack = 0, SlewingTop = 0,
          SlewingBottom = 0;

    VQ_RECORD(CraneDimensionsParameter, AbstractParameter)
    static void Fields(engine::RecordFields<CraneDimensionsParameter>& f) {
        using P = CraneDimensionsParameter;
        f.Field("Tailswing", &P::Tailswing)
            .Field("CarrierLeft", &P::CarrierLeft)
            .Field("CarrierRight", &P::CarrierRight)
            .Field("CarrierFront", &P::CarrierFront)
            .Field("CarrierBack", &P::CarrierBack)
            .Field("CarrierTop", &P::CarrierTop)
            .Field("CarrierBottom", &P::CarrierBottom)
            .Field("SlewingLeft", &P::SlewingLeft)
            .Field("SlewingRight", &P::SlewingRight)
            .Field("SlewingFront", &P::SlewingFront)
            .Field("SlewingBack", &P::SlewingBack)
            .Field("SlewingTop", &P::SlewingTop)
            .Field("SlewingBottom", &P::SlewingBottom);
    }
};

// No keys: an empty JSON object.
struct GraphicsSubClass : engine::Record {
    // Derives from engine::Record and not from AbstractParameter, so it serves as a value nested
    // in another record and cannot be handed to a command as its parameters.
    VQ_RECORD(GraphicsSubClass, engine::Record)
};

struct CraneGraphicsParameter : AbstractParameter {
    // Held by value, so it exists in every CraneGraphicsParameter and needs no null check, unlike
    // the shared pointers in CabViewParameter.
    GraphicsSubClass GraphicsData;

    VQ_RECORD(CraneGraphicsParameter, AbstractParameter)
    static void Fields(engine::RecordFields<CraneGraphicsParameter>& f) {
        f.Field("GraphicsData", &CraneGraphicsParameter::GraphicsData);
    }
};

// Adds no keys to those of AbstractParameter. The type itself is what counts, as
// CraneLoadChartNotesCommand picks its record by class.
struct CraneLoadChartNotesParameter : AbstractParameter {
    VQ_RECORD(CraneLoadChartNotesParameter, AbstractParameter)
};

// Also without keys of its own, and kept distinct from the notes record so that each command
// accepts only its own.
struct CraneWeightsParameter : AbstractParameter {
    VQ_RECORD(CraneWeightsParameter, AbstractParameter)
};

// All three values are texts, Code included, so leading zeros in a code survive: "007" does not
// become 7.
struct AddBoomModeParameter : AbstractParameter {
    std::string CraneID, Code, Description;

    VQ_RECORD(AddBoomModeParameter, AbstractParameter)
    static void Fields(engine::RecordFields<AddBoomModeParameter>& f) {
        using P = AddBoomModeParameter;
        f.Field("CraneID", &P::CraneID).Field("Code", &P::Code).Field("Description", &P::Description);
    }
};

// One boom configuration of the crane named by CraneID. BoomLength and the eight section values
// are read independently; the length is not computed from the sections, nor compared with their
// sum.
struct AddBoomConfigParameter : AbstractParameter {
    std::string CraneID;
    int Index = 0;
    std::string Description;
    float BoomLength = 0, Section1 = 0, Section2 = 0, Section3 = 0, Section4 = 0, Section5 = 0, Section6 = 0,
          Section7 = 0, Section8 = 0;

    VQ_RECORD(AddBoomConfigParameter, AbstractParameter)
    static void Fields(engine::RecordFields<AddBoomConfigParameter>& f) {
        using P = AddBoomConfigParameter;
        f.Field("CraneID", &P::CraneID)
            .Field("Index", &P::Index)
            .Field("Description", &P::Description)
            .Field("BoomLength", &P::BoomLength)
            .Field("Section1", &P::Section1)
            .Field("Section2", &P::Section2)
            .Field("Section3", &P::Section3)
            .Field("Section4", &P::Section4)
            .Field("Section5", &P::Section5)
            .Field("Section6", &P::Section6)
            .Field("Section7", &P::Section7)
            .Field("Section8", &P::Section8);
    }
};

// Has the same two keys as EditJoystickConfigParameter. The request to add and the request to edit
// are told apart by the type of the record, not by its content.
struct AddJoystickConfigParameter : AbstractParameter {
    std::string CraneID, JoystickConfiguration;

    VQ_RECORD(AddJoystickConfigParameter, AbstractParameter)
    static void Fields(engine::RecordFields<AddJoystickConfigParameter>& f) {
        f.Field("CraneID", &AddJoystickConfigParameter::CraneID)
            .Field("JoystickConfiguration", &AddJoystickConfigParameter::JoystickConfiguration);
    }
};

struct EditJoystickConfigParameter : AbstractParameter {
    std::string CraneID, JoystickConfiguration;

    VQ_RECORD(EditJoystickConfigParameter, AbstractParameter)
    static void Fields(engine::RecordFields<EditJoystickConfigParameter>& f) {
        f.Field("CraneID", &EditJoystickConfigParameter::CraneID)
            .Field("JoystickConfiguration", &EditJoystickConfigParameter::JoystickConfiguration);
    }
};

// The keys begin with a small letter here, unlike those of the other records in this header, and
// the members follow that spelling.
struct CollisionParameter : AbstractParameter {
    std::string craneName, craneModel;

    VQ_RECORD(CollisionParameter, AbstractParameter)
    static void Fields(engine::RecordFields<CollisionParameter>& f) {
        f.Field("craneName", &CollisionParameter::craneName).Field("craneModel", &CollisionParameter::craneModel);
    }
};
