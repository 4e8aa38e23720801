/*
 * Carries three choices between the Settings record and the running scene: ChangeSettings()
 * applies a record and FetchSettings() writes the current state back into one. The terrain holder
 * keeps its own index, while the shadow and dimension holders store nothing and work directly on
 * GlobalSettings. A null record changes nothing.
 */
#include "planning/environment/EnvironmentHolders.h"

#include "core/GlobalSettings.h"
#include "core/Settings.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "planning/views/ViewManager.h"

VQ_DEFINE_TYPE(TerrainHandler)
VQ_DEFINE_TYPE(ShadowSettings)
VQ_DEFINE_TYPE(DimensionSettings)

void TerrainHandler::SelectTexture(int index) {
    mCurrentTerrainIndex = index;
    ApplyTexture();
}

void TerrainHandler::ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) {
    if (aAppSettings) SelectTexture(aAppSettings->Ground);
}

void TerrainHandler::FetchSettings(Settings& aAppSettings) { aAppSettings.Ground = mCurrentTerrainIndex; }

void TerrainHandler::ApplyTexture() {
    if (mCurrentTerrainIndex < 0 || mCurrentTerrainIndex >= static_cast<int>(mPossibleTerrains.size())) return;
    if (!mTerrain) return;
    auto* renderer = mTerrain->GetComponent<engine::Renderer>();
    // The texture goes onto a material that already exists, so the terrain must have been given
    // one before a texture is selected.
    if (!renderer || !renderer->material()) return;
    renderer->material()->SetMainTexture(mPossibleTerrains[mCurrentTerrainIndex]);
}

void ShadowSettings::ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) {
    if (aAppSettings) GlobalSettings::showShadows = aAppSettings->Shadows;
}

void ShadowSettings::FetchSettings(Settings& aAppSettings) { aAppSettings.Shadows = GlobalSettings::showShadows; }

void DimensionSettings::ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) {
    if (!aAppSettings) return;
    const auto mode = static_cast<EDimensionModes>(aAppSettings->DimensionMode);
    // An unchanged mode stops here, so applying the same settings again does not disturb the
    // dimension camera.
    if (mode == GlobalSettings::currentDimensionMode) return;
    GlobalSettings::currentDimensionMode = mode;
    // The global mode is already set at this point and holds even when there is no view manager to
    // tell.
    if (ViewManager* views = ViewManager::Instance()) views->ChangeDimensionCamera(mode);
}

void DimensionSettings::FetchSettings(Settings& aAppSettings) {
    aAppSettings.DimensionMode = static_cast<int>(GlobalSettings::currentDimensionMode);
}
