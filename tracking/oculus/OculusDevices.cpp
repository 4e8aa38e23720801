/*
 * Replaces three entries in the avatar's set of tracking factories with ones that build the
 * headset classes, then puts the set back.
 */
#include "tracking/oculus/OculusDevices.h"

#include <memory>

#include "avatar/neighbours/TrackingFactories.h"
#include "tracking/ControllerModels.h"
#include "tracking/HeadsetWearer.h"
#include "tracking/oculus/OculusHand.h"
#include "tracking/oculus/OculusHead.h"
#include "tracking/oculus/OculusHumanoidTracker.h"

namespace Kardel::Humanoid {

void OculusDevices::Install() {
    // Works on a copy of the current set, since Install takes a whole set: starting from an empty
    // one would drop the factories already there.
    TrackingFactories factories = TrackingFactories::installed();
    factories.oculusHumanoidTracker = [] { return std::make_unique<OculusHumanoidTracker>(); };
    factories.oculusHead = [] { return std::make_unique<OculusHead>(); };
    factories.oculusHand = [] { return std::make_unique<OculusHand>(); };
    TrackingFactories::Install(std::move(factories));
    Kardel::Tracking::ControllerModels::Register();
    // Registered by name for the development stage, which cannot link this library.
    HeadsetWearer::StaticType();
}

} // namespace Kardel::Humanoid
