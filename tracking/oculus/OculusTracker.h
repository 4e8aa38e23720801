#pragma once
// The tracker component on the headset's tracking space "Oculus": knows the
// two tracked hand skeletons beneath it.
#include "tracking/RealWorldConfiguration.h"
#include "tracking/TrackerComponent.h"

namespace Kardel::Tracking {

class OculusHandSkeleton;

class OculusTracker : public TrackerComponent {
    VQ_TYPE(OculusTracker, TrackerComponent)

public:
    // Scene settings that nothing reads.
    bool persistentTracking = false;
    RealWorldConfiguration realWorldConfiguration;

    // The first skeleton of that side among the active objects beneath, else none.
    OculusHandSkeleton* leftHandSkeleton() const;
    OculusHandSkeleton* rightHandSkeleton() const;
    // Shows or hides each skeleton that exists.
    void ShowSkeleton(bool shown) override;

private:
    OculusHandSkeleton* HandSkeleton(bool isLeft) const;
};

} // namespace Kardel::Tracking
