#include "venue/RoomEnvironment.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"

VQ_DEFINE_TYPE(RoomEnvironment)

void RoomEnvironment::Register(engine::TypeInfo& type) { type.Asset("sky", &RoomEnvironment::sky); }

// Each frame, so the room entered last wins however its scenes load and
// unload, and a camera or light made later is taken over too.
void RoomEnvironment::Update() {
    engine::Scene* room = gameObject()->scene();
    if (!room || engine::SceneManager::GetActiveScene() != room) return;
    for (engine::Light* light : engine::FindObjectsOfType<engine::Light>()) {
        if (!light->enabled() || light->type != engine::LightType::Directional) continue;
        if (light->gameObject()->scene() == room) continue;
        light->SetEnabled(false);
        mSwitchedOff.emplace_back(light);
    }
    if (!sky) return;
    for (engine::Camera* camera : engine::Camera::allCameras()) {
        if (camera->clearFlags != engine::CameraClearFlags::Skybox) continue;
        engine::Skybox* box = camera->GetComponent<engine::Skybox>();
        if (!box) box = camera->gameObject()->AddComponent<engine::Skybox>();
        if (!box || box->material == sky) continue;
        // A sky chosen while the room is shown is the one to give back.
        auto known = std::find_if(mSkies.begin(), mSkies.end(), [&](const SkyOver& s) { return s.box.get() == box; });
        if (known == mSkies.end())
            mSkies.push_back({engine::Ref<engine::Skybox>(box), box->material});
        else
            known->was = box->material;
        box->material = sky;
    }
}

void RoomEnvironment::OnDisable() {
    for (engine::Ref<engine::Light>& light : mSwitchedOff)
        if (light) light->SetEnabled(true);
    mSwitchedOff.clear();
    for (SkyOver& s : mSkies)
        if (s.box && s.box->material == sky) s.box->material = s.was;
    mSkies.clear();
}
