/*
 * Moves a panel between its home parent and a world parent. Awake records the home parent,
 * position and rotation, and Close restores that record, so Awake has to run before the first
 * Close.
 */
#include "venue/ui/HudPositionManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

VQ_DEFINE_TYPE(HudPositionManager)

void HudPositionManager::Register(engine::TypeInfo& type) {
    type.Field("worldParent", &HudPositionManager::worldParent)
        .Field("container", &HudPositionManager::container)
        .Field("skipPosInit", &HudPositionManager::skipPosInit)
        .Method("SetActive", &HudPositionManager::SetActive)
        .Method("FemaleSetup", &HudPositionManager::FemaleSetup);
}

void HudPositionManager::Awake() {
    // FemaleSetup may have given the start position before Awake; skipPosInit keeps that value
    // from being overwritten.
    if (!skipPosInit) mStartPos = transform()->localPosition();
    mStartRotation = transform()->localEulerAngles();
    mStartParent = transform()->parent();
}

void HudPositionManager::Open() {
    if (worldParent) transform()->SetParent(worldParent.get(), true);
    if (container) container->SetActive(true);
}

void HudPositionManager::Close() {
    // The parent goes back first, because the stored position and angles are local to it.
    transform()->SetParent(mStartParent.get(), false);
    transform()->SetLocalPosition(mStartPos);
    transform()->SetLocalEulerAngles(mStartRotation);
    if (container) container->SetActive(false);
}

void HudPositionManager::SetActive(bool isActive) { isActive ? Open() : Close(); }

void HudPositionManager::FemaleSetup(const engine::Vector3& localPos) {
    mStartPos = localPos;
    transform()->SetLocalPosition(localPos);
    skipPosInit = true;
}
