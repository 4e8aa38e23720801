/*
 * Copies the head and both hand targets of a humanoid into a pose that no longer depends on them.
 * Retrieve fills in the identifiers and time, then calls GetBonePose per target, which reads the
 * world transform and packs both confidences through ConfidenceByte.
 */
#include "avatar/humanoid/HumanoidPose.h"

#include <cmath>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/core/Transform.h"

namespace Kardel::Humanoid {

uint8_t HumanoidPose::ConfidenceByte(float confidence) {
    const float scaled = confidence * 255.0f;
    // The limits come before the cast because converting an out-of-range float to uint8_t is
    // undefined. In between, the fraction is cut: 0.5 gives 127.5, stored as 127.
    if (!(scaled > 0.0f)) return 0; // also NaN
    if (scaled >= 255.0f) return 255;
    return static_cast<uint8_t>(scaled);
}

HumanoidPose::Bone HumanoidPose::GetBonePose(HumanoidTarget* target, Tracking::Bone boneId) {
    Bone bone;
    bone.id = boneId;
    HumanoidTarget::TargetedBone* main = target ? target->main() : nullptr;
    if (main == nullptr || !main->target || !main->target->transform) return bone;
    bone.position = main->target->transform->position();
    bone.rotation = main->target->transform->rotation();
    bone.positionConfidence = ConfidenceByte(main->target->confidence.position);
    bone.rotationConfidence = ConfidenceByte(main->target->confidence.rotation);
    return bone;
}

HumanoidPose HumanoidPose::Retrieve(const HumanoidControl& humanoid, float poseTime) {
    HumanoidPose pose;
    pose.nwId = humanoid.nwId;
    pose.humanoidId = humanoid.humanoidId;
    pose.time = poseTime;
    // Three entries in this order, even for missing targets; blendshapes stay empty.
    pose.bones = {GetBonePose(humanoid.headTarget.get(), Tracking::Bone::Head),
                  GetBonePose(humanoid.leftHandTarget.get(), Tracking::Bone::LeftHand),
                  GetBonePose(humanoid.rightHandTarget.get(), Tracking::Bone::RightHand)};
    return pose;
}

} // namespace Kardel::Humanoid
