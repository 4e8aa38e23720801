#pragma once
// A humanoid tracker driven by a script of time in place of a headset: each
// update it writes the scripted target poses with confidence 0.99, and the
// procedural animator of a hand, foot or hips it holds stays off meanwhile,
// as a tracked device's pose wins over the animator's. Poses are
// in the avatar's tracking space (its object under the humanoid's "Real World"), so they
// travel with the avatar as a headset's would.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "avatar/neighbours/Tracker.h"
#include "avatar/targets/HumanoidTarget.h"
#include "core/services/AvatarServices.h"

namespace Kardel::Dev {

class ScriptedTracker : public Humanoid::HumanoidTracker, public IEngineVRTracker {
public:
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation = engine::Quaternion::identity;
    };
    // The pose of one target at a time in seconds (game time); empty: leave it.
    using Script = std::function<std::optional<Pose>(float time)>;

    ScriptedTracker() { enabled = true; }

    // The target half this tracker writes, and its script.
    void Add(Humanoid::HumanoidTarget::TargetedBone* bone, Script script);

    std::string name() const override { return "Scripted"; }
    // The tracker object "Scripted" under the humanoid's "Real World", at its origin.
    void StartTracker(Humanoid::HumanoidControl* humanoid) override;
    void UpdateTracker() override;

private:
    struct Binding {
        Humanoid::HumanoidTarget::TargetedBone* bone;
        Script script;
        bool heldAnimator = false; // switched its target's animator off
        // The body target whose animator writes this bone (none for a head),
        // found when the tracker starts on a humanoid, not every frame.
        engine::Ref<Humanoid::HumanoidTarget> animated;
    };
    void FindAnimatedTargets();
    std::vector<Binding> bindings_;
};

} // namespace Kardel::Dev
