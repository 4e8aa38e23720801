#include "planning/environment/EnvironmentHolders.h"

#include "core/GlobalSettings.h"
#include "core/Settings.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

VQ_DEFINE_TYPE(TerrainHandler)
VQ_DEFINE_TYPE(ShadowSettings)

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
    if (!renderer || !renderer->material()) return;
    renderer->material()->SetMainTexture(mPossibleTerrains[mCurrentTerrainIndex]);
}

void ShadowSettings::ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) {
    if (aAppSettings) GlobalSettings::showShadows = aAppSettings->Shadows;
}

void ShadowSettings::FetchSettings(Settings& aAppSettings) { aAppSettings.Shadows = GlobalSettings::showShadows; }
