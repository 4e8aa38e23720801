#pragma once
// The ground slab: a box placed relative to a pivot of its own, given in scene feet.
#include "planning/records/BoxSettingsParameter.h"

struct GroundSettingsParameter : BoxSettingsParameter {
    float OriginX = 0, OriginY = 0, OriginZ = 0; // "OriginZ" negated into the scene

    bool IsEqual(const GroundSettingsParameter& other) const {
        return BoxSettingsParameter::IsEqual(other) && ApproximatelyEqual(OriginX, other.OriginX) &&
               ApproximatelyEqual(OriginY, other.OriginY) && ApproximatelyEqual(OriginZ, other.OriginZ);
    }

    VQ_RECORD(GroundSettingsParameter, BoxSettingsParameter)
    static void Fields(engine::RecordFields<GroundSettingsParameter>& f) {
        using P = GroundSettingsParameter;
        f.Field("OriginX", &P::OriginX).Field("OriginY", &P::OriginY).Field("OriginZ", &P::OriginZ);
    }
};

// The line object's record: the box's twenty keys under a class of its own.
struct LineDistanceParameter : BoxSettingsParameter {
    VQ_RECORD(LineDistanceParameter, BoxSettingsParameter)
    static void Fields(engine::RecordFields<LineDistanceParameter>&) {}
};
