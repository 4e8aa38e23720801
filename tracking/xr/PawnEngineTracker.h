#pragma once
// The pawn's engine-XR tracker: detects the device the engine runs when the
// pawn's trackers start and, with one, makes the tracking space "Engine"
// under the pawn's "Real World" (at the world origin). The engine moves the
// camera beneath it; the tracker itself does nothing per frame.
#include <string_view>

#include "avatar/neighbours/EngineTracker.h"

namespace Kardel {

class PawnEngineTracker : public EngineTracker {
public:
    static constexpr const char* resourceName = "Engine";

    // XR off or an unknown device name gives None; names compare exactly.
    // Unlike the avatar's detection this one does not know the phone viewer.
    static XRDeviceType DetermineLoadedDevice();

    bool AddTracker(engine::Transform* rootTransform, std::string_view resourceName) override;
    void StartTracker(engine::Transform* targetTransform) override;
    // A new empty tracker object under "Real World", keeping its world pose.
    virtual void CreateEngineRoot(engine::Transform* realWorld, std::string_view resourceName);
};

} // namespace Kardel
