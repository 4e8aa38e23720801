#pragma once
// Installs the game-pad reader into the avatar's factories, keeping whatever
// else is installed: every avatar's TraditionalDevice reads pads.
#include "avatar/neighbours/TrackingFactories.h"

namespace Kardel::Input {

struct InputFactories {
    static void AddTo(TrackingFactories& factories);
    static void Install();
};

} // namespace Kardel::Input
