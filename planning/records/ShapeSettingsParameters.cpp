/*
 * Copies and compares the cylinder and sphere records. Each copy overwrites an existing record in
 * place, and "Description" is taken separately because CopyBaseFrom leaves it out.
 */
#include "planning/records/ShapeSettingsParameters.h"

void CylinderSettingsParameter::CopyFrom(const CylinderSettingsParameter& o) {
    CopyBaseFrom(o);
    Description = o.Description;
    Size = o.Size;
    Radius = o.Radius;
    Angle = o.Angle;
    Rotation = o.Rotation;
    ShowSize = o.ShowSize;
    ShowDiameter = o.ShowDiameter;
    ImageURL = o.ImageURL;
}

// The show flags and "Description" are not compared, so records that differ only in those count as
// equal.
bool CylinderSettingsParameter::IsEqual(const CylinderSettingsParameter& o) const {
    return IsEqualBase(o) && ApproximatelyEqual(Size, o.Size) && ApproximatelyEqual(Radius, o.Radius) &&
           ApproximatelyEqual(Angle, o.Angle) && ApproximatelyEqual(Rotation, o.Rotation) && ImageURL == o.ImageURL;
}

// "Orientation" and "Transparency" are not taken and keep the target's values.
void ZCylinderSettingsParameter::CopyFrom(const ZCylinderSettingsParameter& o) {
    CopyBaseFrom(o);
    Description = o.Description;
    Size = o.Size;
    Radius = o.Radius;
    Rotation = o.Rotation;
    ShowSize = o.ShowSize;
    ShowDiameter = o.ShowDiameter;
    ImageURL = o.ImageURL;
}

bool ZCylinderSettingsParameter::IsEqual(const ZCylinderSettingsParameter& o) const {
    // "Rotation" is the one angle this record has, and it is compared as a plain number: 0 and 360
    // differ.
    return IsEqualBase(o) && ApproximatelyEqual(Size, o.Size) && ApproximatelyEqual(Radius, o.Radius) &&
           ApproximatelyEqual(Rotation, o.Rotation) && ImageURL == o.ImageURL;
}

void SphereSettingsParameter::CopyFrom(const SphereSettingsParameter& o) {
    CopyBaseFrom(o);
    Description = o.Description;
    Radius = o.Radius;
    ShowDiameter = o.ShowDiameter;
    ImageURL = o.ImageURL;
}

bool SphereSettingsParameter::IsEqual(const SphereSettingsParameter& o) const {
    // A sphere has no angles to compare; its size is the radius alone.
    return IsEqualBase(o) && ApproximatelyEqual(Radius, o.Radius) && ImageURL == o.ImageURL;
}
