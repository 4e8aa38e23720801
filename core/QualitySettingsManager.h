#pragma once
// The graphics choices of the two quality dropdowns and the button that
// clears the bundle download cache. The dropdowns' change events call the
// two setters (the main scene wires them).
#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"

class QualitySettingsManager : public engine::Behaviour {
    VQ_TYPE(QualitySettingsManager, engine::Behaviour)

public:
    // Entry 3 gives 8 samples, the others twice the entry (0, 2, 4).
    void SetAntiAliasing(int val);
    // Mip levels left out of every texture; 0 is full resolution.
    void SetTextureQuality(int val);
    // Anti-aliasing entry 0, texture entry 3.
    void SetLowestQualitySettings();
    // Anti-aliasing set to the value 8 (held at the dropdown's last entry), texture entry 0.
    void SetUserSpecifiedSettings();
    void DeletePCCache();

    engine::Ref<engine::Dropdown> antiAliasingDropDown, textureQualityDropDown;

    static void Register(engine::TypeInfo& type);
};
