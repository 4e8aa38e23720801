/*
 * Compares, copies and places planning object records. The derived comparisons and copies start
 * with the shared base step and then add their own fields, so a change to IsEqualBase or
 * CopyBaseFrom reaches the records built on them. Numbers go through ApproximatelyEqual, while
 * texts, flags and IDs must match exactly.
 */
#include "planning/records/BaseObjectSettingsParameter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/UnitConversion.h"

bool ApproximatelyEqual(float a, float b) {
    // The tolerance grows with the larger value: about 0.001 at 1000. Between two zeros it would
    // be 0 and the strict < would fail, so the tiny floor is what makes 0 equal 0. NaN equals
    // nothing, itself included.
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) < std::max(0.000001f * scale, 8.0f * std::numeric_limits<float>::min());
}

engine::Vector3 BaseObjectSettingsParameter::PositionInMeters() const {
    // Z = 10 feet becomes about -3.048 m on the scene's z.
    return {UnitConversion::FeetToMeters(X), UnitConversion::FeetToMeters(Y), UnitConversion::FeetToMeters(-Z)};
}

bool BaseObjectSettingsParameter::IsEqualBase(const BaseObjectSettingsParameter& o) const {
    return Parent == o.Parent && Type == o.Type && strColor == o.strColor && Transparent == o.Transparent &&
           ID == o.ID && ApproximatelyEqual(X, o.X) && ApproximatelyEqual(Y, o.Y) && ApproximatelyEqual(Z, o.Z);
}

// The target's "SubType", "Description", "IgnoreCollisions" and "CraneID" stay as they were;
// derived copies take "Description" themselves.
void BaseObjectSettingsParameter::CopyBaseFrom(const BaseObjectSettingsParameter& o) {
    Parent = o.Parent;
    ID = o.ID;
    Type = o.Type;
    strColor = o.strColor;
    Transparent = o.Transparent;
    Level = o.Level;
    X = o.X;
    Y = o.Y;
    Z = o.Z;
}

bool WidthHeightLengthSettingsParameter::IsEqual(const WidthHeightLengthSettingsParameter& o) const {
    // Angles are compared as plain numbers, so 0 and 360 degrees differ.
    return IsEqualBase(o) && ApproximatelyEqual(ComplexLength, o.ComplexLength) &&
           ApproximatelyEqual(ComplexWidth, o.ComplexWidth) && ApproximatelyEqual(ComplexDepth, o.ComplexDepth) &&
           ApproximatelyEqual(RotationX, o.RotationX) && ApproximatelyEqual(Rotation, o.Rotation) &&
           ApproximatelyEqual(Angle, o.Angle);
}

void WidthHeightLengthSettingsParameter::CopyWidthHeightLengthFrom(const WidthHeightLengthSettingsParameter& o) {
    // The three Complex sizes are not taken here; BoxSettingsParameter::FromSize sets them after
    // this call.
    CopyBaseFrom(o);
    Description = o.Description;
    RotationX = o.RotationX;
    Rotation = o.Rotation;
    Angle = o.Angle;
    ShowLength = o.ShowLength;
    ShowWidth = o.ShowWidth;
    ShowDepth = o.ShowDepth;
}

bool DimensionsSettingsParameter::IsEqual(const DimensionsSettingsParameter& o) const {
    return IsEqualBase(o) && ApproximatelyEqual(X1, o.X1) && ApproximatelyEqual(Y1, o.Y1) &&
           ApproximatelyEqual(Z1, o.Z1) && ApproximatelyEqual(X2, o.X2) && ApproximatelyEqual(Y2, o.Y2) &&
           ApproximatelyEqual(Z2, o.Z2) && ApproximatelyEqual(Offset, o.Offset) &&
           ApproximatelyEqual(YOffset, o.YOffset) && Text == o.Text;
}
