#include "tracking/xr/EngineXRDevices.h"

#include <memory>

#include "avatar/neighbours/TrackingFactories.h"
#include "core/services/AvatarServices.h"
#include "tracking/xr/EngineVRHand.h"
#include "tracking/xr/EngineVRHead.h"
#include "tracking/xr/EngineVRTracker.h"

namespace Kardel::Humanoid {

void EngineXRDevices::Install() {
    TrackingFactories factories = TrackingFactories::installed();
    factories.engineVRTracker = [] { return std::make_unique<EngineVRTracker>(); };
    factories.engineVRHead = [] { return std::make_unique<EngineVRHead>(); };
    factories.engineVRHand = [] { return std::make_unique<EngineVRHand>(); };
    factories.checkCamera = [](HeadTarget* head) { return EngineVRHead::CheckCamera(head); };
    TrackingFactories::Install(std::move(factories));
    TrackingServices::SetEngineVRTrackerFactory([] { return std::make_shared<EngineVRTracker>(); });
}

} // namespace Kardel::Humanoid
