#pragma once
// Installs the procedural animators and predictors into the avatar's
// factories, keeping whatever else is installed.
#include "avatar/neighbours/TrackingFactories.h"

namespace Kardel::Humanoid {

struct AnimatorFactories {
    // Sets the leg, torso, head and arm animators and the head and arm predictors.
    static void AddTo(TrackingFactories& factories);
    // AddTo over the installed set, installed again.
    static void Install();
};

} // namespace Kardel::Humanoid
