#include "tracking/oculus/OculusDevices.h"

#include <memory>

#include "avatar/neighbours/TrackingFactories.h"
#include "tracking/oculus/OculusHand.h"
#include "tracking/oculus/OculusHead.h"
#include "tracking/oculus/OculusHumanoidTracker.h"

namespace Kardel::Humanoid {

void OculusDevices::Install() {
    TrackingFactories factories = TrackingFactories::installed();
    factories.oculusHumanoidTracker = [] { return std::make_unique<OculusHumanoidTracker>(); };
    factories.oculusHead = [] { return std::make_unique<OculusHead>(); };
    factories.oculusHand = [] { return std::make_unique<OculusHand>(); };
    TrackingFactories::Install(std::move(factories));
}

} // namespace Kardel::Humanoid
