#include "avatar/dev/ScriptedTracker.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/core/Time.h"

namespace Kardel::Dev {

void ScriptedTracker::Add(Humanoid::HumanoidTarget::TargetedBone* bone, Script script) {
    if (bone && script) bindings_.push_back({bone, std::move(script)});
}

void ScriptedTracker::StartTracker(Humanoid::HumanoidControl* humanoid) {
    if (!humanoid) return;
    HumanoidTracker::StartTracker(humanoid);
    AddTracker(humanoid, "");
}

void ScriptedTracker::UpdateTracker() {
    engine::Transform* space = trackerTransform.get();
    if (!enabled || !space) return;
    float now = engine::Time::time();
    for (auto& b : bindings_) {
        engine::Transform* t = b.bone->target->transform.get();
        if (!t) continue;
        std::optional<Pose> pose = b.script(now);
        if (!pose) continue;
        t->SetPositionAndRotation(space->TransformPoint(pose->position), space->rotation() * pose->rotation);
        b.bone->target->confidence.position = 0.99f;
        b.bone->target->confidence.rotation = 0.99f;
    }
}

} // namespace Kardel::Dev
