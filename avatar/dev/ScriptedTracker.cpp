#include "avatar/dev/ScriptedTracker.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/Sensor.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/core/Time.h"

namespace Kardel::Dev {

namespace {

// The body target whose procedural animator writes this bone's target: the
// hips, a hand or a foot with it as main bone. The head animator only places
// the neck from the head, so a scripted head keeps it.
Humanoid::HumanoidTarget* AnimatedTargetOf(Humanoid::HumanoidControl* humanoid,
                                           const Humanoid::HumanoidTarget::TargetedBone* bone) {
    if (!humanoid) return nullptr;
    for (Humanoid::HumanoidTarget* target : {static_cast<Humanoid::HumanoidTarget*>(humanoid->hipsTarget.get()),
                                             static_cast<Humanoid::HumanoidTarget*>(humanoid->leftHandTarget.get()),
                                             static_cast<Humanoid::HumanoidTarget*>(humanoid->rightHandTarget.get()),
                                             static_cast<Humanoid::HumanoidTarget*>(humanoid->leftFootTarget.get()),
                                             static_cast<Humanoid::HumanoidTarget*>(humanoid->rightFootTarget.get())})
        if (target && target->main() == bone) return target;
    return nullptr;
}

} // namespace

void ScriptedTracker::Add(Humanoid::HumanoidTarget::TargetedBone* bone, Script script) {
    if (!bone || !script) return;
    bindings_.push_back({bone, std::move(script), false, AnimatedTargetOf(humanoid.get(), bone)});
}

void ScriptedTracker::StartTracker(Humanoid::HumanoidControl* humanoid) {
    if (!humanoid) return;
    HumanoidTracker::StartTracker(humanoid);
    AddTracker(humanoid, "");
    FindAnimatedTargets();
}

void ScriptedTracker::FindAnimatedTargets() {
    for (auto& b : bindings_) b.animated = AnimatedTargetOf(humanoid.get(), b.bone);
}

void ScriptedTracker::UpdateTracker() {
    engine::Transform* space = trackerTransform.get();
    if (!enabled || !space) return;
    float now = engine::Time::time();
    for (auto& b : bindings_) {
        engine::Transform* t = b.bone->target->transform.get();
        if (!t) continue;
        std::optional<Pose> pose = b.script(now);
        Humanoid::HumanoidTarget* animated = b.animated.get();
        Sensor* animator = animated ? animated->animator() : nullptr;
        if (!pose) {
            // Left to the body's own animation again.
            if (animator && b.heldAnimator) animator->enabled = true;
            b.heldAnimator = false;
            continue;
        }
        t->SetPositionAndRotation(space->TransformPoint(pose->position), space->rotation() * pose->rotation);
        b.bone->target->confidence.position = 0.99f;
        b.bone->target->confidence.rotation = 0.99f;
        // The targets update after the trackers: a device tracked there writes
        // over the animator, this stand-in keeps the animator from writing over it.
        if (animator && animator->enabled) {
            animator->enabled = false;
            b.heldAnimator = true;
        }
    }
}

} // namespace Kardel::Dev
