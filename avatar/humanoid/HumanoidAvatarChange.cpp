#include "avatar/humanoid/HumanoidControl.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Kardel::Humanoid {

// The model goes under the avatar root; the rig is then found on it anew.
void HumanoidControl::LocalChangeAvatar(engine::GameObject* avatarPrefab) {
    if (!avatarPrefab) return;
    engine::GameObject* model = engine::Object::Instantiate(avatarPrefab);
    model->transform()->SetParent(transform(), false);
    auto* animator = model->GetComponent<engine::Animator>();
    if (!animator) animator = model->GetComponentInChildren<engine::Animator>(true);
    if (!animator || !animator->isHuman()) {
        engine::Debug::LogWarning("Could not detect suitable avatar");
        engine::Object::DestroyImmediate(model);
        return;
    }
    if (avatarRig && avatarRig != targetsRig) engine::Object::Destroy(avatarRig->gameObject());
    avatarRig = animator;
    InitializeAvatar();
}

} // namespace Kardel::Humanoid
