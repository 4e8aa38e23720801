/*
 * Turns dropdown entries into engine quality settings and offers two presets. The presets write no
 * quality setting themselves: they move the dropdowns and rely on the change events wired to the
 * setters to apply the choice. Register exposes the methods and both dropdown references under
 * their names.
 */
#include "core/QualitySettingsManager.h"

#include "engine/assets/AssetBundle.h"
#include "engine/render/Screen.h"

VQ_DEFINE_TYPE(QualitySettingsManager)

void QualitySettingsManager::Register(engine::TypeInfo& type) {
    type.Method("SetAntiAliasing", &QualitySettingsManager::SetAntiAliasing);
    type.Method("SetTextureQuality", &QualitySettingsManager::SetTextureQuality);
    type.Method("SetLowestQualitySettings", &QualitySettingsManager::SetLowestQualitySettings);
    type.Method("SetUserSpecifiedSettings", &QualitySettingsManager::SetUserSpecifiedSettings);
    type.Method("DeletePCCache", &QualitySettingsManager::DeletePCCache);
    type.Field("antiAliasingDropDown", &QualitySettingsManager::antiAliasingDropDown);
    type.Field("textureQualityDropDown", &QualitySettingsManager::textureQualityDropDown);
}

void QualitySettingsManager::SetAntiAliasing(int val) {
    // Doubling entry 3 would give 6, which breaks the 2, 4, 8 sequence, so that entry is handled
    // apart.
    engine::QualitySettings::SetAntiAliasing(val == 3 ? 8 : 2 * val);
}

void QualitySettingsManager::SetTextureQuality(int val) { engine::QualitySettings::SetMasterTextureLimit(val); }

void QualitySettingsManager::SetLowestQualitySettings() {
    // Each dropdown is optional; a missing one leaves its setting as it was.
    if (antiAliasingDropDown) antiAliasingDropDown->SetValue(0);
    if (textureQualityDropDown) textureQualityDropDown->SetValue(3);
}

void QualitySettingsManager::SetUserSpecifiedSettings() {
    if (antiAliasingDropDown) antiAliasingDropDown->SetValue(8);
    if (textureQualityDropDown) textureQualityDropDown->SetValue(0);
}

void QualitySettingsManager::DeletePCCache() { engine::BundleDownloader::ClearCache(); }
