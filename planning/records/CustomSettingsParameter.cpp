/*
 * Copies and compares downloaded-model records, leaving the inherited fields to the shared steps.
 */
#include "planning/records/CustomSettingsParameter.h"

void CustomSettingsParameter::CopyFrom(const CustomSettingsParameter& o) {
    // Works in place, so whatever is not copied, such as the Complex sizes, keeps the target's
    // value.
    CopyWidthHeightLengthFrom(o);
    Length = o.Length;
    Width = o.Width;
    Depth = o.Depth;
    URL = o.URL;
    Version = o.Version;
    DefaultL = o.DefaultL;
    DefaultW = o.DefaultW;
    DefaultD = o.DefaultD;
    IsCrane = o.IsCrane;
}

bool CustomSettingsParameter::IsEqual(const CustomSettingsParameter& o) const {
    // The model's own sizes count too, since they set the scale: 20 feet wanted is a factor of 2
    // against 10 but 4 against 5.
    return IsEqualBase(o) && URL == o.URL && ApproximatelyEqual(Length, o.Length) &&
           ApproximatelyEqual(Width, o.Width) && ApproximatelyEqual(Depth, o.Depth) &&
           ApproximatelyEqual(RotationX, o.RotationX) && ApproximatelyEqual(Rotation, o.Rotation) &&
           ApproximatelyEqual(Angle, o.Angle) && ApproximatelyEqual(DefaultL, o.DefaultL) &&
           ApproximatelyEqual(DefaultD, o.DefaultD) && ApproximatelyEqual(DefaultW, o.DefaultW);
}
