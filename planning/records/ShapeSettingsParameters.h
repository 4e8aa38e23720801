/*
 * Describes the cylinders, the sphere and the text object as data in feet and degrees. All four
 * build directly on the base object record, not on the group record, so they have no Complex sizes
 * and declare for themselves the angles they need. Values enter through the keys in Fields, and
 * the object logic reads the members.
 */
#pragma once
// The records of the upright and lying cylinders, the sphere and the text object.
#include <string>

#include "core/SerializableVector.h"
#include "planning/records/BaseObjectSettingsParameter.h"

struct CylinderSettingsParameter : BaseObjectSettingsParameter {
    // The default cylinder is 2 m tall and, with twice the radius below, 1 m across.
    float Size = 6.56168f;   // height, feet (2 m)
    float Radius = 1.64042f; // feet (0.5 m)
    float RotationX = 0, Rotation = 0, Angle = 0;
    float Transparency = 0; // carried
    std::string ImageURL;
    bool ShowSize = false, ShowDiameter = false; // carried

    // Takes the common part, "Description", the sizes, "Angle", "Rotation", the flags and "ImageURL".
    void CopyFrom(const CylinderSettingsParameter& other);
    bool IsEqual(const CylinderSettingsParameter& other) const;

    // Fields lists just the record's own keys; the common ones come from the base class named
    // here, which is why LineDistanceParameter can leave its list empty.
    VQ_RECORD(CylinderSettingsParameter, BaseObjectSettingsParameter)
    static void Fields(engine::RecordFields<CylinderSettingsParameter>& f) {
        using P = CylinderSettingsParameter;
        f.Field("Size", &P::Size)
            .Field("Radius", &P::Radius)
            .Field("RotationX", &P::RotationX)
            .Field("Rotation", &P::Rotation)
            .Field("Angle", &P::Angle)
            .Field("Transparency", &P::Transparency)
            .Field("ImageURL", &P::ImageURL)
            .Field("ShowSize", &P::ShowSize)
            .Field("ShowDiameter", &P::ShowDiameter);
    }
};

// A type separate from the upright cylinder, with no shared base beyond the object record, so a
// field added to one must be added to the other by hand.
struct ZCylinderSettingsParameter : BaseObjectSettingsParameter {
    float Size = 6.56168f; // length along the axis, feet
    // Half of what ZCylinderObjectLogic::AdjustScale takes, which is a diameter: the default
    // 1.64042 is a diameter of 3.28084 feet, or 1 m.
    float Radius = 1.64042f;
    // Degrees about the vertical axis. The 90 degrees about x that lay the cylinder down are not
    // part of the record.
    float Rotation = 0;
    // Four zeros are not a rotation; the identity would have a w of 1.
    SerializableQuaternion Orientation{0, 0, 0, 0}; // carried
    float Transparency = 0;                         // carried
    std::string ImageURL;
    // ZCylinderObjectLogic reads both flags and answers false when it has no record.
    bool ShowSize = false, ShowDiameter = false;

    void CopyFrom(const ZCylinderSettingsParameter& other);
    bool IsEqual(const ZCylinderSettingsParameter& other) const;

    VQ_RECORD(ZCylinderSettingsParameter, BaseObjectSettingsParameter)
    static void Fields(engine::RecordFields<ZCylinderSettingsParameter>& f) {
        using P = ZCylinderSettingsParameter;
        f.Field("Size", &P::Size)
            .Field("Radius", &P::Radius)
            .Field("Rotation", &P::Rotation)
            .Field("Orientation", &P::Orientation)
            .Field("Transparency", &P::Transparency)
            .Field("ImageURL", &P::ImageURL)
            .Field("ShowSize", &P::ShowSize)
            .Field("ShowDiameter", &P::ShowDiameter);
    }
};

struct SphereSettingsParameter : BaseObjectSettingsParameter {
    // Feet; the default sphere is 1 m across.
    float Radius = 1.64042f;
    float Transparency = 0; // carried
    std::string ImageURL;
    bool ShowDiameter = false; // carried

    void CopyFrom(const SphereSettingsParameter& other);
    bool IsEqual(const SphereSettingsParameter& other) const;

    VQ_RECORD(SphereSettingsParameter, BaseObjectSettingsParameter)
    static void Fields(engine::RecordFields<SphereSettingsParameter>& f) {
        using P = SphereSettingsParameter;
        f.Field("Radius", &P::Radius)
            .Field("Transparency", &P::Transparency)
            .Field("ImageURL", &P::ImageURL)
            .Field("ShowDiameter", &P::ShowDiameter);
    }
};

struct TextSettingsParameter : BaseObjectSettingsParameter {
    std::string TextToDisplay; // character references decoded when shown
    // A size of 12.7 counts as 12, and anything between 0 and 1 as 0.
    float Size = 0;            // font size; its whole-number part is used

    bool IsEqual(const TextSettingsParameter& other) const { return IsEqualBase(other); }

    VQ_RECORD(TextSettingsParameter, BaseObjectSettingsParameter)
    static void Fields(engine::RecordFields<TextSettingsParameter>& f) {
        f.Field("TextToDisplay", &TextSettingsParameter::TextToDisplay).Field("Size", &TextSettingsParameter::Size);
    }
};
