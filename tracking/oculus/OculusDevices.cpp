#include "tracking/oculus/OculusDevices.h"

#include <memory>

#include "avatar/neighbours/TrackingFactories.h"
#include "tracking/oculus/OculusHumanoidTracker.h"

namespace Kardel::Humanoid {

void OculusDevices::Install() {
    TrackingFactories factories = TrackingFactories::installed();
    factories.oculusHumanoidTracker = [] { return std::make_unique<OculusHumanoidTracker>(); };
    TrackingFactories::Install(std::move(factories));
}

} // namespace Kardel::Humanoid
