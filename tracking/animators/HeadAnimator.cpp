/*
 * Derives the neck target's pose from the head target each frame, unless the animators are off or
 * the neck is already tracked. The work sits in a static method that keeps no state, so it can be
 * used for a head target outside Update.
 */
#include "tracking/animators/HeadAnimator.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HeadTarget.h"

namespace Kardel::Humanoid {

void HeadAnimator::Update() {
    if (!humanoid || !humanoid->animatorEnabled || !enabled || !headAnimation) return;
    // Any controller stops it, playing or not.
    if (humanoid->targetsRig && humanoid->targetsRig->hasController()) return;
    HeadTarget* t = headTarget();
    if (!t) return;
    if (t->neck.target->confidence.rotation <= 0.25f) UpdateNeckTargetFromHead(t);
}

void HeadAnimator::UpdateNeckTargetFromHead(HeadTarget* headTarget) {
    if (!headTarget) return;
    engine::Transform* head = headTarget->head.target->transform.get();
    engine::Transform* neck = headTarget->neck.target->transform.get();
    if (!head || !neck) return;
    // Both are read before the neck moves, since a head parented to the neck would be carried
    // along.
    const engine::Vector3 p = head->position();
    const engine::Quaternion r = head->rotation();
    neck->SetRotation(r);
    neck->SetPosition(p - (r * engine::Vector3::up) * headTarget->neck.bone->length);
    // Whatever the parenting, the head stays where it was.
    head->SetPositionAndRotation(p, r);
}

} // namespace Kardel::Humanoid
