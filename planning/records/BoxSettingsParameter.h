#pragma once
// The box record: sizes in feet, an image for all faces or the two sides, a
// glass look, and thirteen corner offsets in feet ("Z" negated into the scene;
// "MatrixNum" ignored). A null offset reads as a zero one.
#include <string>

#include "core/SerializableVector.h"
#include "planning/records/BaseObjectSettingsParameter.h"

struct BoxSettingsParameter : WidthHeightLengthSettingsParameter {
    float Length = 3.28084f; // along local x
    float Width = 3.28084f;  // along local z
    float Depth = 3.28084f;  // along local y (the height)
    std::string ImageURL;
    bool ImageOnSides = false;
    bool IsGlass = false;
    float Transparency = 0; // kept; nothing uses it
    SerializableQuaternion TopOffset, FrontTopOffset, FrontBottomOffset, FrontRightOffset, FrontLeftOffset,
        BackTopOffset, BackBottomOffset, BackRightOffset, BackLeftOffset, TopRightOffset, TopLeftOffset,
        BottomRightOffset, BottomLeftOffset;

    // The record copy: the common part, "Description", sizes, angles, show flags,
    // "ImageURL" and "ImageOnSides"; the rest keeps its defaults.
    static BoxSettingsParameter CopyOf(const BoxSettingsParameter& other);
    // From a group record and a size (x, y, z) in feet: "Length"/"ComplexLength" x,
    // "Depth"/"ComplexDepth" y, "Width"/"ComplexWidth" z.
    static BoxSettingsParameter FromSize(const WidthHeightLengthSettingsParameter& other, const engine::Vector3& size);
    // Glass, "Transparency" and the offsets are not compared.
    bool IsEqual(const BoxSettingsParameter& other) const;

    VQ_RECORD(BoxSettingsParameter, WidthHeightLengthSettingsParameter)
    static void Fields(engine::RecordFields<BoxSettingsParameter>& f) {
        using P = BoxSettingsParameter;
        f.Field("Length", &P::Length)
            .Field("Width", &P::Width)
            .Field("Depth", &P::Depth)
            .Field("ImageURL", &P::ImageURL)
            .Field("ImageOnSides", &P::ImageOnSides)
            .Field("IsGlass", &P::IsGlass)
            .Field("Transparency", &P::Transparency)
            .Field("TopOffset", &P::TopOffset)
            .Field("FrontTopOffset", &P::FrontTopOffset)
            .Field("FrontBottomOffset", &P::FrontBottomOffset)
            .Field("FrontRightOffset", &P::FrontRightOffset)
            .Field("FrontLeftOffset", &P::FrontLeftOffset)
            .Field("BackTopOffset", &P::BackTopOffset)
            .Field("BackBottomOffset", &P::BackBottomOffset)
            .Field("BackRightOffset", &P::BackRightOffset)
            .Field("BackLeftOffset", &P::BackLeftOffset)
            .Field("TopRightOffset", &P::TopRightOffset)
            .Field("TopLeftOffset", &P::TopLeftOffset)
            .Field("BottomRightOffset", &P::BottomRightOffset)
            .Field("BottomLeftOffset", &P::BottomLeftOffset);
    }
};
