#pragma once
// One external tracking camera of the headset, placed under the headset
// tracker's object. A camera is known by its position in the count taken at
// start (subTrackerId 0..3 reads node Tracker1 + id), not by which node was
// present then.
#include "avatar/neighbours/SubTracker.h"

namespace Kardel::Humanoid {

class OculusTrackingCamera : public SubTracker {
    VQ_TYPE(OculusTrackingCamera, SubTracker)

public:
    static constexpr const char* resourceName = "Oculus Camera";

    // "Oculus Camera" (from the resource when there is one) under the tracker's object.
    static OculusTrackingCamera* Create(HumanoidTracker* tracker);
    // How many of the nodes Tracker1..Tracker4 are present now.
    static int GetCount();

    bool IsPresent() override;
    void UpdateTracker(bool showRealObjects) override;
};

} // namespace Kardel::Humanoid
