#include "tracking/xr/EngineVRTracker.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "tracking/xr/EngineVRDetector.h"

namespace Kardel::Humanoid {

void EngineVRTracker::StartTracker(HumanoidControl* h) {
    humanoid = h;
    // A replacement takes over the tracking space of the tracker it replaces.
    if (h && h->engine && h->engine.get() != this) trackerTransform = h->engine->trackerTransform;
    EngineVRDetector::Start();
}

} // namespace Kardel::Humanoid
