/*
 * Picks a first-person model by index, pairs it with the third-person model at the same index if
 * there is one, and hands them to the HumanoidControl that Start finds on the same object. The
 * next and previous steps wrap the index round the first-person list before they go through
 * SetAvatar.
 */
#include "avatar/humanoid/AvatarManager.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/core/GameObject.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(AvatarManager)

void AvatarManager::Register(engine::TypeInfo& type) {
    type.Method("SetAvatar", &AvatarManager::SetAvatar);
    type.Method("NextAvatar", &AvatarManager::NextAvatar);
    type.Method("PreviousAvatar", &AvatarManager::PreviousAvatar);
}

void AvatarManager::Start() {
    humanoid = GetComponent<HumanoidControl>();
    SetAvatar(currentAvatarIndex);
}

void AvatarManager::SetAvatar(int i) {
    if (i < 0 || !humanoid || i >= static_cast<int>(fpAvatars.size()) || !fpAvatars[i]) return;
    engine::GameObject* fp = fpAvatars[i]->gameObject();
    if (i < static_cast<int>(tpAvatars.size()) && tpAvatars[i])
        humanoid->ChangeAvatar(fp, tpAvatars[i]->gameObject());
    else
        humanoid->ChangeAvatar(fp);
}

void AvatarManager::NextAvatar() {
    currentAvatarIndex = mod(currentAvatarIndex + 1, static_cast<int>(fpAvatars.size()));
    SetAvatar(currentAvatarIndex);
}

void AvatarManager::PreviousAvatar() {
    currentAvatarIndex = mod(currentAvatarIndex - 1, static_cast<int>(fpAvatars.size()));
    SetAvatar(currentAvatarIndex);
}

int AvatarManager::mod(int k, int n) {
    // An empty list would mean a division by zero. The index comes back unwrapped instead, and
    // SetAvatar refuses it as outside the list.
    if (n <= 0) return k;
    int r = k % n;
    // In C++ the remainder takes the sign of k: stepping back from 0 in a list of three gives -1 %
    // 3 = -1, and adding 3 makes it 2, the last entry.
    return r < 0 ? r + n : r;
}

} // namespace Kardel::Humanoid
