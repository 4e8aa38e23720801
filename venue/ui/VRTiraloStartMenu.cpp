#include "venue/ui/VRTiraloStartMenu.h"

#include "engine/core/SceneManager.h"

VQ_DEFINE_TYPE(VRTiraloStartMenu)

void VRTiraloStartMenu::Register(engine::TypeInfo& type) {
    type.Field("sceneToLoad", &VRTiraloStartMenu::sceneToLoad).Method("LoadVRTiralo", &VRTiraloStartMenu::LoadVRTiralo);
}

void VRTiraloStartMenu::LoadVRTiralo() { engine::SceneManager::LoadScene(sceneToLoad, engine::LoadSceneMode::Single); }
