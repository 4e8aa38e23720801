/*
 * Flips between the 2D and 3D views on each press, changing the projection, the button's sprite
 * and the sky. ChangeSkybox saves the current sky before setting it to 0, and RevertSkybox writes
 * the saved value back, so they belong in that order and in pairs. Without a settings record both
 * leave the sky alone.
 */
#include "planning/views/IxoViewMode.h"

#include "core/SettingsManager.h"
#include "engine/core/Debug.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Graphic.h"
#include "planning/views/PerspectiveSwitcher.h"

VQ_DEFINE_TYPE(IxoViewMode)

void IxoViewMode::Register(engine::TypeInfo& type) {
    type.Method("OnButtonDown", &IxoViewMode::OnButtonDown);
    type.Method("ChangeSkybox", &IxoViewMode::ChangeSkybox);
    type.Method("RevertSkybox", &IxoViewMode::RevertSkybox);
}

void IxoViewMode::Awake() { buttonImage = gameObject()->GetComponent<engine::Image>(); }

void IxoViewMode::OnButtonDown() {
    if (perspectiveSwitcher)
        perspectiveSwitcher->StartSwitch();
    else
        engine::Debug::LogWarning("IxoViewMode: no projection switcher is set; the projection stays.");
    mIsOrtho = !mIsOrtho;
    if (mIsOrtho) {
        if (buttonImage) buttonImage->sprite = _3dMode; // the button now offers 3D
        ChangeSkybox();
    } else {
        if (buttonImage) buttonImage->sprite = _2dMode;
        RevertSkybox();
    }
}

void IxoViewMode::ChangeSkybox() {
    SettingsManager* manager = SettingsManager::Instance();
    if (!manager || !manager->CurrentSettings()) return;
    std::shared_ptr<Settings> settings = manager->CurrentSettings();
    // Has to be saved before the next line overwrites it: a sky of 3 is kept here, replaced by 0
    // and later restored to 3. A second call without a revert between would save the 0.
    mOldSkybox = settings->Sky;
    settings->Sky = 0;
    manager->ChangeSettings(settings);
}

void IxoViewMode::RevertSkybox() {
    SettingsManager* manager = SettingsManager::Instance();
    if (!manager || !manager->CurrentSettings()) return;
    std::shared_ptr<Settings> settings = manager->CurrentSettings();
    settings->Sky = mOldSkybox;
    manager->ChangeSettings(settings);
}
