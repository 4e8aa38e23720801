/*
 * Builds box records from another box or from a group record, and compares them. Both builders
 * start from a default record, stamp it with the box's record class and let the shared copy step
 * fill the inherited fields before they set the sizes.
 */
#include "planning/records/BoxSettingsParameter.h"

BoxSettingsParameter BoxSettingsParameter::CopyOf(const BoxSettingsParameter& o) {
    BoxSettingsParameter copy;
    StaticRecordClass().StampClassType(copy);
    copy.CopyWidthHeightLengthFrom(o);
    copy.Length = o.Length;
    copy.Width = o.Width;
    copy.Depth = o.Depth;
    copy.ImageURL = o.ImageURL;
    copy.ImageOnSides = o.ImageOnSides;
    return copy;
}

BoxSettingsParameter BoxSettingsParameter::FromSize(const WidthHeightLengthSettingsParameter& o,
                                                    const engine::Vector3& size) {
    BoxSettingsParameter box;
    StaticRecordClass().StampClassType(box);
    box.CopyWidthHeightLengthFrom(o);
    // A size of (10, 8, 4) gives "Length" 10, "Depth" 8 and "Width" 4: y is the height and z the
    // width.
    box.Length = box.ComplexLength = size.x;
    box.Depth = box.ComplexDepth = size.y;
    box.Width = box.ComplexWidth = size.z;
    return box;
}

bool BoxSettingsParameter::IsEqual(const BoxSettingsParameter& o) const {
    return IsEqualBase(o) && ImageURL == o.ImageURL && ImageOnSides == o.ImageOnSides &&
           ApproximatelyEqual(Length, o.Length) && ApproximatelyEqual(Width, o.Width) &&
           ApproximatelyEqual(Depth, o.Depth) && ApproximatelyEqual(RotationX, o.RotationX) &&
           ApproximatelyEqual(Rotation, o.Rotation) && ApproximatelyEqual(Angle, o.Angle);
}
