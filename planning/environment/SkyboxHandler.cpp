/*
 * Turns a sky number into a material on the main camera's skybox component. Show makes the choice
 * and updates currentSkybox; SetSkyBox adds the write to the settings record, a step
 * ChangeSettings leaves out because its number already comes from a record. Current and Restore
 * carry the number and the material across an undo.
 */
#include "planning/environment/SkyboxHandler.h"

#include <string>

#include "core/MainScene.h"
#include "core/Settings.h"
#include "core/SettingsManager.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Skybox.h"

VQ_DEFINE_TYPE(SkyboxHandler)

void SkyboxHandler::Start() {
    FindCamera();
    // A sky is shown from the start, so the settings can hold the one shown.
    if (cameraSkybox && !cameraSkybox->material) SetSkyBox(NONE, true);
}

void SkyboxHandler::FindCamera() {
    cam = MainScene::PlanningCamera();
    cameraSkybox = cam ? cam->gameObject()->GetComponent<engine::Skybox>() : nullptr;
}

void SkyboxHandler::SetSkyBox(int sky, bool makeCurrent) {
    Show(sky, makeCurrent);
    if (makeCurrent) HoldInSettings();
}

void SkyboxHandler::HoldInSettings() const {
    SettingsManager* manager = SettingsManager::Instance();
    if (manager && manager->CurrentSettings()) manager->CurrentSettings()->Sky = currentSkybox;
}

void SkyboxHandler::Show(int sky, bool makeCurrent) {
    // The lookup is repeated while cam is null, so a camera that was absent at Start is still
    // picked up here.
    if (!cam) FindCamera();
    const int count = static_cast<int>(skyboxMaterials.size());
    // With 13 materials, sky 7 shows entry 7 and stores 7, while sky 20 logs a warning, shows
    // entry 4 and stores BLUE (4). With three materials, sky 7 shows entry 0 but still stores 4.
    int entry = count >= 5 ? 4 : 0;
    int stored = BLUE;
    if (sky > 0 && sky < count && skyboxMaterials[sky]) {
        entry = sky;
        stored = sky;
    } else if (sky != NONE) {
        engine::Debug::LogWarning("SkyboxHandler: no sky material for sky " + std::to_string(sky) +
                                  "; the default sky is shown.");
    }
    if (makeCurrent) currentSkybox = stored;
    if (cam) cam->clearFlags = engine::CameraClearFlags::Skybox;
    // The range test fails only for an empty list; the component then keeps the material it has.
    if (cameraSkybox && entry < count) cameraSkybox->material = skyboxMaterials[entry];
}

void SkyboxHandler::ToggleSkyBox(bool on) {
    if (on) {
        SetSkyBox(NONE, true);
        isSkyBoxOn = true;
    } else {
        // While this flag is off, ChangeSettings shows nothing. The default sky is shown without
        // becoming current, so currentSkybox and the settings record keep their number.
        isSkyBoxOn = false;
        SetSkyBox(NONE, false);
    }
}

void SkyboxHandler::LoadSkybox(const std::shared_ptr<SkyboxParameter>& record) {
    if (!record) return;
    mParam = record;
    SetSkyBox(record->Sky, true);
}

// The record's own sky is kept: 0 (the 2D view) shows the default sky, as it does when loaded.
void SkyboxHandler::ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) {
    if (isSkyBoxOn && aAppSettings) Show(aAppSettings->Sky, true);
}

void SkyboxHandler::FetchSettings(Settings& aAppSettings) { aAppSettings.Sky = currentSkybox; }

SkyboxHandler::Shown SkyboxHandler::Current() const {
    Shown shown;
    shown.current = currentSkybox;
    if (cameraSkybox) shown.material = cameraSkybox->material;
    return shown;
}

void SkyboxHandler::Restore(const Shown& shown) {
    currentSkybox = shown.current;
    // The material is put back directly instead of through Show, so one that is not in
    // skyboxMaterials also returns.
    if (cameraSkybox) cameraSkybox->material = shown.material;
    HoldInSettings();
}
