#include "tracking/xr/EngineXRDevices.h"

#include <memory>

#include "avatar/neighbours/TrackingFactories.h"
#include "core/services/AvatarServices.h"
#include "tracking/xr/EngineController.h"
#include "tracking/xr/EngineVRHand.h"
#include "tracking/xr/EngineVRHead.h"
#include "tracking/xr/EngineVRTracker.h"
#include "tracking/xr/PawnEngineCamera.h"
#include "tracking/xr/PawnEngineTracker.h"

namespace Kardel::Humanoid {

void EngineXRDevices::Install() {
    TrackingFactories factories = TrackingFactories::installed();
    factories.engineVRTracker = [] { return std::make_unique<EngineVRTracker>(); };
    factories.engineVRHead = [] { return std::make_unique<EngineVRHead>(); };
    factories.engineVRHand = [] { return std::make_unique<EngineVRHand>(); };
    factories.engineTracker = [] { return std::make_unique<PawnEngineTracker>(); };
    factories.engineCamera = [] { return std::make_unique<PawnEngineCamera>(); };
    factories.engineController = [] { return std::make_unique<Pawn::EngineController>(); };
    factories.checkCamera = [](HeadTarget* head) { return EngineVRHead::CheckCamera(head); };
    TrackingFactories::Install(std::move(factories));
    TrackingServices::SetEngineVRTrackerFactory([] { return std::make_shared<EngineVRTracker>(); });
}

} // namespace Kardel::Humanoid
