#pragma once
// The record of a downloaded model: the bundle by URL, the wanted sizes and the
// model's own sizes (feet), so that the sizes become scale factors.
#include <string>

#include "planning/records/BaseObjectSettingsParameter.h"

struct CustomSettingsParameter : WidthHeightLengthSettingsParameter {
    float Length = 0, Width = 0, Depth = 0; // wanted sizes along x, z, y
    std::string URL;
    int Version = 0;                                // travels with the URL; the cache keys by URL alone
    float DefaultL = 0, DefaultW = 0, DefaultD = 0; // the model's own sizes along x, z, y
    bool IsCrane = false;

    // The common part, "Description", the angles and show flags, and all nine own fields.
    void CopyFrom(const CustomSettingsParameter& other);
    // "Version" and "IsCrane" are not compared.
    bool IsEqual(const CustomSettingsParameter& other) const;

    VQ_RECORD(CustomSettingsParameter, WidthHeightLengthSettingsParameter)
    static void Fields(engine::RecordFields<CustomSettingsParameter>& f) {
        using P = CustomSettingsParameter;
        f.Field("Length", &P::Length)
            .Field("Width", &P::Width)
            .Field("Depth", &P::Depth)
            .Field("URL", &P::URL)
            .Field("Version", &P::Version)
            .Field("DefaultL", &P::DefaultL)
            .Field("DefaultW", &P::DefaultW)
            .Field("DefaultD", &P::DefaultD)
            .Field("IsCrane", &P::IsCrane);
    }
};
