/*
 * Polls whether the component's scene is the active one and acts only when that changes, with
 * mShown as the latch. TakeOver switches the lights and sky boxes and records what it changed;
 * GiveBack undoes the change from those records, or hands them to another RoomEnvironment that has
 * already taken over. Disabling the component while it is shown also gives back.
 */
#include "venue/RoomEnvironment.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"

VQ_DEFINE_TYPE(RoomEnvironment)

void RoomEnvironment::Register(engine::TypeInfo& type) { type.Asset("sky", &RoomEnvironment::sky); }

// Taken over once, when the room becomes the scene shown: what is changed
// while it is shown (a sky chosen by the planning view) stays as changed.
void RoomEnvironment::Update() {
    engine::Scene* room = gameObject()->scene();
    const bool shown = room && engine::SceneManager::GetActiveScene() == room;
    if (shown && !mShown) TakeOver();
    if (!shown && mShown) GiveBack();
}

void RoomEnvironment::OnDisable() {
    if (mShown) GiveBack();
}

void RoomEnvironment::TakeOver() {
    mShown = true;
    engine::Scene* room = gameObject()->scene();
    for (engine::Light* light : engine::FindObjectsOfType<engine::Light>()) {
        // Lights that are already off are not recorded, so GiveBack does not switch on one that
        // was dark before.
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
        if (!box) continue;
        mSkies.push_back({engine::Ref<engine::Skybox>(box), box->material});
        box->material = sky;
    }
}

void RoomEnvironment::GiveBack() {
    mShown = false;
    // A room shown already (its scene loaded before this one went) keeps them until it goes itself.
    RoomEnvironment* next = nullptr;
    for (RoomEnvironment* other : engine::FindObjectsOfType<RoomEnvironment>())
        if (other != this && other->mShown) next = other;
    for (engine::Ref<engine::Light>& light : mSwitchedOff) {
        if (!light) continue;
        if (!next)
            light->SetEnabled(true);
        else if (light->gameObject()->scene() != next->gameObject()->scene())
            next->mSwitchedOff.push_back(light);
    }
    mSwitchedOff.clear();
    for (SkyOver& s : mSkies) {
        if (!s.box) continue;
        if (!next) {
            if (s.box->material == sky) s.box->material = s.was;
            continue;
        }
        // The other room took over while this room's sky was showing and saved that as the old
        // one. Its entry is replaced by the sky this room had saved, so when the other room goes
        // the box returns to the sky from before both rooms.
        for (SkyOver& theirs : next->mSkies)
            if (theirs.box.get() == s.box.get() && theirs.was == sky) theirs.was = s.was;
    }
    mSkies.clear();
}
