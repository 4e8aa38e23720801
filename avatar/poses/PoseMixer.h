#pragma once
// A hand's weighted poses and the pose it recognises. Every frame the hand
// shows the mix on its side (each entry additively on the ones before it)
// and scores every pose against the avatar bones; the best score is the
// detected pose. Callers pick entries by index, so the authored order is
// part of the contract.
#include <memory>
#include <string>
#include <vector>

#include "avatar/poses/Pose.h"
#include "avatar/tracking_data/Bone.h"
#include "core/services/AvatarServices.h"

namespace Kardel::Humanoid {

class HumanoidControl;

class MixedPose {
public:
    // Pose assets are shared and outlive avatars; a handle, may be missing.
    engine::Ref<Pose> pose;
    float value = 0.0f; // 0 to 1
    // Takes a weight without becoming current and without fading the others.
    bool additive = false;
    // The weight when another pose last became current.
    float previousValue = 0.0f;
    bool isEdited = false;
    float score = 0.0f;

    void UpdateScore(HumanoidControl* humanoid, Tracking::Side side);
};

class PoseMixer : public IPoseMixer {
public:
    enum class PoseMode { Set = 0, Detect = 1 };

    std::vector<MixedPose> mixedPoses;
    int currentPoseIx = 0;
    int detectedPoseIx = -1;
    PoseMode poseMode = PoseMode::Set;
    // Only replaced when an entry is detected.
    engine::Ref<Pose> detectedPose;

    virtual ~PoseMixer() = default;

    // Makes the entry current with the weight and fades the others; an index
    // outside the list is logged and refused with false.
    bool SetPoseValue(int newCurrentPoseIx, float value) override;
    // By pose, appended when missing; weight 0 for the current pose removes
    // it. False without a pose.
    bool SetPoseValue(Pose* pose, float value);
    // The per-frame show (Set mode) and detection on that side.
    void ShowPose(HumanoidControl* humanoid, Tracking::Side showSide);
    // Every entry's blendshapes and bones, unsided, with its weight.
    void ShowPose(HumanoidControl* humanoid);
    // Every target bone some pose of the mix moves, back to its rest pose.
    void ResetAffectedBones(HumanoidControl* humanoid, Tracking::Side showSide);

    // An entry holding a new, empty pose.
    virtual MixedPose* Add();
    MixedPose* Add(Pose* pose);
    // A loaded asset: the mixer keeps it, or unloading the unused assets at
    // the next room change would take the hand's poses away.
    MixedPose* Add(std::shared_ptr<Pose> pose);
    int GetPoseIx(Pose* pose);
    void Remove(Pose* pose);
    void Cleanup();
    MixedPose* GetEditedPose();
    std::vector<std::string> GetPoseNames() const;

private:
    int Find(const Pose* pose) const;
    // The poses made by Add() and the loaded ones added.
    std::vector<std::shared_ptr<Pose>> ownPoses_;
};

} // namespace Kardel::Humanoid
