#pragma once
// The crane records: the root, its levels, the crane model and the selection.
// Level positions are in feet in the parent level's frame, "Z" negated into the scene.
#include <string>

#include "core/commands/AbstractParameter.h"
#include "planning/records/CustomSettingsParameter.h"

struct CraneParameters : AbstractParameter {
    std::string ID; // the crane's name, "C" and its number

    VQ_RECORD(CraneParameters, AbstractParameter)
    static void Fields(engine::RecordFields<CraneParameters>& f) { f.Field("ID", &CraneParameters::ID); }
};

struct CraneLevelParameters : AbstractParameter {
    std::string ID;     // the level object's name
    std::string Parent; // the crane root or another level
    int Level = 0;      // a CraneParts number
    float X = 0, Y = 0, Z = 0;
    float RotationX = 0, RotationY = 0, RotationZ = 0;

    VQ_RECORD(CraneLevelParameters, AbstractParameter)
    static void Fields(engine::RecordFields<CraneLevelParameters>& f) {
        using P = CraneLevelParameters;
        f.Field("ID", &P::ID)
            .Field("Parent", &P::Parent)
            .Field("Level", &P::Level)
            .Field("X", &P::X)
            .Field("Y", &P::Y)
            .Field("Z", &P::Z)
            .Field("RotationX", &P::RotationX)
            .Field("RotationY", &P::RotationY)
            .Field("RotationZ", &P::RotationZ);
    }
};

struct SelectCraneParameter : AbstractParameter {
    std::string ID;

    VQ_RECORD(SelectCraneParameter, AbstractParameter)
    static void Fields(engine::RecordFields<SelectCraneParameter>& f) { f.Field("ID", &SelectCraneParameter::ID); }
};

// A crane model: a downloaded model whose object name is CraneType and the ID.
struct CraneSettingParameter : CustomSettingsParameter {
    std::string CraneType;

    VQ_RECORD(CraneSettingParameter, CustomSettingsParameter)
    static void Fields(engine::RecordFields<CraneSettingParameter>& f) {
        f.Field("CraneType", &CraneSettingParameter::CraneType);
    }
};

enum class CraneParts {
    NotSet = 0,
    Base = 1,
    Carrier = 2,
    Tower = 3,
    Slewing = 4,
    CounterJib = 5,
    Gantry = 6,
    GantrySupport = 7,
    BoomCylinder = 8,
    Boom = 9,
    JibGantry = 10,
    JibGantry2 = 11,
    JibInsert = 12,
    Jib = 13,
    Jib2 = 14,
    RiggingBase = 15,
    Rigging = 16,
    Load = 17,
};
