#pragma once
// The root component of every avatar, local or remote: a pawn with a targets
// rig and an avatar model. This declares what the target layer reads; the
// humanoid controller's own behaviour builds on it.
#include "avatar/pawn/PawnControl.h"
#include "engine/anim/Animator.h"

namespace Kardel::Humanoid {

class HumanoidControl : public Pawn::PawnControl {
    VQ_TYPE(HumanoidControl, Pawn::PawnControl)

public:
    // The invisible rig of target transforms, and the visible model.
    engine::Ref<engine::Animator> targetsRig;
    engine::Ref<engine::Animator> avatarRig;
};

} // namespace Kardel::Humanoid
