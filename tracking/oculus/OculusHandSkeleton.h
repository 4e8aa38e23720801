#pragma once
// One tracked hand of the headset: a bone object per plugin bone (in plugin
// order, so a plugin bone id is also the list index), built once from the
// plugin's hand skeleton and posed each frame from its hand state. It updates
// itself; no sensor starts it.
#include "avatar/neighbours/HandSkeleton.h"
#include "tracking/oculus/OculusDevice.h"

namespace Kardel::Tracking {

class OculusHandSkeleton : public Humanoid::HandSkeleton {
    VQ_TYPE(OculusHandSkeleton, Humanoid::HandSkeleton)

public:
    Humanoid::Tracking::OculusDevice::HandState handState;

    static const char* BoneName(int32_t boneId);

    void UpdateComponent() override;
    // The plugin's skeleton of this side: at most 24 bones; a parent out of
    // range, the bone itself, or one that closes a cycle (in bone order)
    // becomes the skeleton object. Nothing changes when the plugin has none.
    void InitializeSkeleton() override;
    int32_t GetBoneId(Humanoid::Tracking::Finger finger, Humanoid::Tracking::FingerBone fingerBone) override;
};

} // namespace Kardel::Tracking
