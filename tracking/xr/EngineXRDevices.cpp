#include "tracking/xr/EngineXRDevices.h"

#include <memory>

#include "avatar/neighbours/TrackingFactories.h"
#include "core/services/AvatarServices.h"
#include "tracking/xr/EngineVRTracker.h"

namespace Kardel::Humanoid {

void EngineXRDevices::Install() {
    TrackingFactories factories = TrackingFactories::installed();
    factories.engineVRTracker = [] { return std::make_unique<EngineVRTracker>(); };
    TrackingFactories::Install(std::move(factories));
    TrackingServices::SetEngineVRTrackerFactory([] { return std::make_shared<EngineVRTracker>(); });
}

} // namespace Kardel::Humanoid
