#pragma once
// The records of planning objects: the keys every object record shares, the
// group record that the box, line and model records build on, and the records
// of the kinds that carry only data here (dimensions). Positions and sizes are
// in feet with the record's Z pointing the other way from the scene's z.
#include <string>

#include "core/commands/AbstractParameter.h"
#include "core/commands/ParametersHelper.h"
#include "engine/math/Vector3.h"

// |a − b| < max(1e-6 × max(|a|, |b|), 8 × the smallest positive float).
bool ApproximatelyEqual(float a, float b);

struct BaseObjectSettingsParameter : AbstractParameter {
    std::string Parent; // "Jobsite", another object's ID text, or empty: stays where made
    std::string Type;   // an EObjectType name or its number as text
    int ID = 0;
    std::string strColor; // "#rrggbb"; applied only when it holds "#"
    bool Transparent = false;
    int Level = 0; // carried
    float X = 0, Y = 0, Z = 0;
    int SubType = 0; // carried
    std::string Description;
    bool IgnoreCollisions = false;
    int CraneID = 0; // rewritten on every apply

    // (X, Y, −Z) in metres.
    engine::Vector3 PositionInMeters() const;
    std::string IdText() const { return std::to_string(ID); }
    // Texts and flags exactly, "ID" exactly, the position approximately ("Level" left out).
    bool IsEqualBase(const BaseObjectSettingsParameter& other) const;
    // The common part of the record copies: "Parent", "ID", "Type", "strColor", "Transparent", "Level", "X", "Y", "Z".
    void CopyBaseFrom(const BaseObjectSettingsParameter& other);

    VQ_RECORD(BaseObjectSettingsParameter, AbstractParameter)
    static void Fields(engine::RecordFields<BaseObjectSettingsParameter>& f) {
        using P = BaseObjectSettingsParameter;
        f.Field("Parent", &P::Parent)
            .Field("Type", &P::Type)
            .Field("ID", &P::ID)
            .Field("strColor", &P::strColor)
            .Field("Transparent", &P::Transparent)
            .Field("Level", &P::Level)
            .Field("X", &P::X)
            .Field("Y", &P::Y)
            .Field("Z", &P::Z)
            .Field("SubType", &P::SubType)
            .Field("Description", &P::Description)
            .Field("IgnoreCollisions", &P::IgnoreCollisions)
            .Field("CraneID", &P::CraneID);
    }
};

// The record of a group ("Complex") and the base of the box, line and model records.
struct WidthHeightLengthSettingsParameter : BaseObjectSettingsParameter {
    float RotationX = 0; // degrees about x
    float Rotation = 0;  // degrees about the vertical axis
    float Angle = 0;     // degrees about z
    bool ShowLength = false, ShowWidth = false, ShowDepth = false;
    float ComplexLength = 3.28084f, ComplexWidth = 3.28084f, ComplexDepth = 3.28084f; // feet (1 m)

    bool IsEqual(const WidthHeightLengthSettingsParameter& other) const;
    // The three angles and show flags, besides the common part.
    void CopyWidthHeightLengthFrom(const WidthHeightLengthSettingsParameter& other);

    VQ_RECORD(WidthHeightLengthSettingsParameter, BaseObjectSettingsParameter)
    static void Fields(engine::RecordFields<WidthHeightLengthSettingsParameter>& f) {
        using P = WidthHeightLengthSettingsParameter;
        f.Field("RotationX", &P::RotationX)
            .Field("Rotation", &P::Rotation)
            .Field("Angle", &P::Angle)
            .Field("ShowLength", &P::ShowLength)
            .Field("ShowWidth", &P::ShowWidth)
            .Field("ShowDepth", &P::ShowDepth)
            .Field("ComplexLength", &P::ComplexLength)
            .Field("ComplexWidth", &P::ComplexWidth)
            .Field("ComplexDepth", &P::ComplexDepth);
    }
};

// A record class of its own that no "Type" reads into; the factory makes nothing from it.
struct ComplexSettingsParameter : WidthHeightLengthSettingsParameter {
    VQ_RECORD(ComplexSettingsParameter, WidthHeightLengthSettingsParameter)
};

// Read and accepted; no object is made from it.
struct DimensionsSettingsParameter : BaseObjectSettingsParameter {
    float X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0, Offset = 0, YOffset = 0;
    std::string Text;

    bool IsEqual(const DimensionsSettingsParameter& other) const;

    VQ_RECORD(DimensionsSettingsParameter, BaseObjectSettingsParameter)
    static void Fields(engine::RecordFields<DimensionsSettingsParameter>& f) {
        using P = DimensionsSettingsParameter;
        f.Field("X1", &P::X1)
            .Field("Y1", &P::Y1)
            .Field("Z1", &P::Z1)
            .Field("X2", &P::X2)
            .Field("Y2", &P::Y2)
            .Field("Z2", &P::Z2)
            .Field("Offset", &P::Offset)
            .Field("YOffset", &P::YOffset)
            .Field("Text", &P::Text);
    }
};

// A plain record with the dimension fields; nothing creates or reads it.
struct DimensionSettingParameterEdited {
    float X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0, Offset = 0, YOffset = 0;
    std::string Text;
};
