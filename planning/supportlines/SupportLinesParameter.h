#pragma once
// The record of a support-lines object: the crane (its "Parent"), the two
// levels carrying the sheaves, each sheave's centre, radius and width in its
// level's frame, the rope radius and the number of parts of line. Lengths in
// feet with "Z" negated into the scene, angles in degrees.
#include <string>

#include "planning/records/BaseObjectSettingsParameter.h"

struct SupportLinesParameter : BaseObjectSettingsParameter {
    float LineRadius = 0;
    int PartsOfLine = 0; // 1, 2, -2 or 3 and more; any other value gives no line
    std::string Level1;
    float ExtraAngle = 0; // carried
    float X1 = 0, Y1 = 0, Z1 = 0;
    float Rotation = 0; // extra yaw at sheave 1 only
    float Sheave1Radius = 0, Sheave1Width = 0;
    std::string Level2;
    float X2 = 0, Y2 = 0, Z2 = 0;
    float Sheave2Radius = 0, Sheave2Width = 0;

    VQ_RECORD(SupportLinesParameter, BaseObjectSettingsParameter)
    static void Fields(engine::RecordFields<SupportLinesParameter>& f) {
        using P = SupportLinesParameter;
        f.Field("LineRadius", &P::LineRadius)
            .Field("PartsOfLine", &P::PartsOfLine)
            .Field("Level1", &P::Level1)
            .Field("ExtraAngle", &P::ExtraAngle)
            .Field("X1", &P::X1)
            .Field("Y1", &P::Y1)
            .Field("Z1", &P::Z1)
            .Field("Rotation", &P::Rotation)
            .Field("Sheave1Radius", &P::Sheave1Radius)
            .Field("Sheave1Width", &P::Sheave1Width)
            .Field("Level2", &P::Level2)
            .Field("X2", &P::X2)
            .Field("Y2", &P::Y2)
            .Field("Z2", &P::Z2)
            .Field("Sheave2Radius", &P::Sheave2Radius)
            .Field("Sheave2Width", &P::Sheave2Width);
    }
};
