/*
 * Keeps the venue's world-hung panels before the wearer's eyes. Update waits until no room is
 * loading and a first-person camera exists, then scans the scene once and passes each panel not
 * yet taken to TakeOver, which bases its closed placement on the camera.
 */
#include "multiplayer/local_avatar/HeadsetPanels.h"

#include <algorithm>

#include "core/services/NeighbourServices.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "venue/RoomLoader.h"
#include "venue/ui/HudPositionManager.h"

VQ_DEFINE_TYPE(HeadsetPanels)

void HeadsetPanels::Update() {
    // A panel goes with the room it hangs in, though it rides with the head.
    for (engine::Ref<HudPositionManager>& panel : mTaken)
        if (panel && !panel->worldParent) {
            engine::Object::Destroy(panel->gameObject());
            // Emptied at once so that the next frame does not destroy it again; the slot itself is
            // erased at the next scan.
            panel = nullptr;
        }
    RoomLoader* loader = RoomLoader::Instance();
    if (loader && loader->isLoading()) {
        mBuilt = false;
        return;
    }
    if (mBuilt) return;
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    engine::Transform* camera = avatar ? avatar->firstPersonCamera() : nullptr;
    // mBuilt is still false here, so a missing camera only postpones the scan.
    if (!camera) return;
    mBuilt = true;
    std::erase_if(mTaken, [](const engine::Ref<HudPositionManager>& p) { return !p; });
    for (HudPositionManager* panel : engine::FindObjectsOfType<HudPositionManager>()) {
        auto taken = [panel](const engine::Ref<HudPositionManager>& p) { return p.get() == panel; };
        if (std::none_of(mTaken.begin(), mTaken.end(), taken)) TakeOver(*panel, *camera);
    }
}

void HeadsetPanels::TakeOver(HudPositionManager& panel, engine::Transform& camera) {
    mTaken.emplace_back(&panel);
    // Opened, it hangs in the room it was placed in.
    if (!panel.worldParent) panel.worldParent = panel.StartParent();
    // Must come after StartParent is read above, or the camera would be recorded as the world
    // parent.
    panel.SetStartParent(&camera);
    panel.SetStartPos(kBeforeTheEyes);
    panel.SetStartRotation(engine::Vector3::zero);
    engine::GameObject* container = panel.container.get();
    if (!container || !container->activeSelf()) panel.SetActive(false);
    engine::Debug::Log("VR panel " + panel.gameObject()->name + " rides with the head");
}
