#pragma once
// Switches the avatar on its object between a list of models; scene controls
// call SetAvatar, NextAvatar and PreviousAvatar by name.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"

namespace Kardel::Humanoid {

class HumanoidControl;

class AvatarManager : public engine::Behaviour {
    VQ_TYPE(AvatarManager, engine::Behaviour)

public:
    static void Register(engine::TypeInfo& type);

    int32_t currentAvatarIndex = 0;
    // Model templates: what the local user sees, and what the others see
    // (an empty or missing entry: the first-person model for both).
    std::vector<engine::Ref<engine::Animator>> fpAvatars;
    std::vector<engine::Ref<engine::Animator>> tpAvatars;
    engine::Ref<HumanoidControl> humanoid;

    void Start() override;
    // Nothing for an index outside the first-person list or an empty entry.
    void SetAvatar(int avatarIndex);
    void NextAvatar();
    void PreviousAvatar();
    // k modulo n in 0 to n - 1; k itself for n = 0.
    static int mod(int k, int n);
};

} // namespace Kardel::Humanoid
