#pragma once
// The settings holders of the ground texture, the shadow flag and the dimension mode.
#include <memory>
#include <vector>

#include "core/ISettingHolder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

class TerrainHandler : public engine::Behaviour, public ISettingHolder {
    VQ_TYPE(TerrainHandler, engine::Behaviour)

public:
    enum TerrainTypes { WHITE_GROUND, CONCRETE, ASPHALT, SAND, DIRT, GRASS, WATER, STONE };

    void SelectTexture(int index);
    void ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) override;
    void FetchSettings(Settings& aAppSettings) override;

    std::vector<std::shared_ptr<engine::Texture>> mPossibleTerrains; // set in the scene
    int mCurrentTerrainIndex = 0;
    engine::Ref<engine::GameObject> mTerrain; // set in the scene

private:
    // An index outside the list is kept and applies nothing.
    void ApplyTexture();
};

class ShadowSettings : public engine::Behaviour, public ISettingHolder {
    VQ_TYPE(ShadowSettings, engine::Behaviour)

public:
    void ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) override;
    void FetchSettings(Settings& aAppSettings) override;
};

// Passes a changed dimension mode to the global state and the overlay camera.
class DimensionSettings : public engine::Behaviour, public ISettingHolder {
    VQ_TYPE(DimensionSettings, engine::Behaviour)

public:
    void ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) override;
    void FetchSettings(Settings& aAppSettings) override;
};
