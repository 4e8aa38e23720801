/*
 * Supplies the avatar's factories with makers for the procedural animators and predictors. Each
 * call of a maker returns a new object owned by the caller.
 */
#include "tracking/animators/AnimatorFactories.h"

#include "tracking/animators/ArmAnimator.h"
#include "tracking/animators/ArmPredictor.h"
#include "tracking/animators/HeadAnimator.h"
#include "tracking/animators/HeadPredictor.h"
#include "tracking/animators/LegAnimator.h"
#include "tracking/animators/TorsoAnimator.h"

namespace Kardel::Humanoid {

void AnimatorFactories::AddTo(TrackingFactories& f) {
    f.armPredictor = [] { return std::make_unique<ArmPredictor>(); };
    f.armAnimator = [] { return std::make_unique<ArmAnimator>(); };
    f.headPredictor = [] { return std::make_unique<HeadPredictor>(); };
    f.headAnimator = [] { return std::make_unique<HeadAnimator>(); };
    f.torsoAnimator = [] { return std::make_unique<TorsoAnimator>(); };
    f.legAnimator = [] { return std::make_unique<LegAnimator>(); };
}

void AnimatorFactories::Install() {
    // Works on a copy of the installed set, so factories that AddTo does not touch survive the
    // reinstall; starting from an empty set would drop them.
    TrackingFactories f = TrackingFactories::installed();
    AddTo(f);
    TrackingFactories::Install(std::move(f));
}

} // namespace Kardel::Humanoid
