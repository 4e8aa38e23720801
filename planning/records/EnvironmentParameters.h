/*
 * Holds two flat, independent command records whose Fields functions tie key texts to members. A
 * member can be renamed freely, but a key text is what the incoming data has to match.
 */
#pragma once
// The records of the sun-position and sky-box commands.
#include <string>

#include "core/commands/AbstractParameter.h"

struct SunPositionParameter : AbstractParameter {
    // All three values are whole numbers, so a fraction cannot be held.
    int Angle = 0;
    int PositionX = 0;
    int PositionZ = 0;
    VQ_RECORD(SunPositionParameter, AbstractParameter)
    static void Fields(engine::RecordFields<SunPositionParameter>& f) {
        f.Field("Angle", &SunPositionParameter::Angle)
            .Field("PositionX", &SunPositionParameter::PositionX)
            .Field("PositionZ", &SunPositionParameter::PositionZ);
    }
};

struct SkyboxParameter : AbstractParameter {
    int Sky = 0;
    std::string URL; // carried, not used
    VQ_RECORD(SkyboxParameter, AbstractParameter)
    static void Fields(engine::RecordFields<SkyboxParameter>& f) {
        f.Field("Sky", &SkyboxParameter::Sky).Field("URL", &SkyboxParameter::URL);
    }
};
