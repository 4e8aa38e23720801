#include "avatar/poses/PoseMixer.h"

namespace Kardel::Humanoid {

void PoseMixer::ShowPose(HumanoidControl*, Tracking::Side) {}

bool PoseMixer::SetPoseValue(int, float) { return false; }

bool PoseMixer::SetPoseValue(Pose*, float) { return false; }

} // namespace Kardel::Humanoid
