#pragma once
// A hand's weighted poses and the pose it recognises. Until poses are
// loaded the mixer holds none: it shows nothing, recognises nothing and
// refuses every pose index.
#include "avatar/tracking_data/Bone.h"
#include "core/services/AvatarServices.h"

namespace Kardel::Humanoid {

class HumanoidControl;
class Pose;

class PoseMixer : public IPoseMixer {
public:
    Pose* detectedPose = nullptr;

    // Shows the mixed pose on that side of the avatar and detects the best match.
    void ShowPose(HumanoidControl* humanoid, Tracking::Side side);
    bool SetPoseValue(int poseIndex, float weight) override;
    // By pose object; false while the mixer does not hold it.
    bool SetPoseValue(Pose* pose, float weight);
};

} // namespace Kardel::Humanoid
