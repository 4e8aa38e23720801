/*
 * Keeps a list of weighted poses: SetPoseValue blends between entries from the weights they had at
 * a switch, and the sided ShowPose puts the mix on the humanoid's target bones and scores the
 * entries to find the detected one. In Set mode that show first returns the affected targets to
 * rest, because the entries are then added on top. Entries are addressed by index: appending keeps
 * existing indices valid, while Remove and Cleanup shift the later ones.
 */
#include "avatar/poses/PoseMixer.h"

#include <algorithm>

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace Kardel::Humanoid {

using Tracking::Side;

void MixedPose::UpdateScore(HumanoidControl* humanoid, Side side) {
    if (pose) score = pose->GetScore(humanoid, side);
}

bool PoseMixer::SetPoseValue(int newCurrentPoseIx, float value) {
    if (newCurrentPoseIx < 0 || newCurrentPoseIx >= static_cast<int>(mixedPoses.size())) {
        engine::Debug::LogError("Pose index " + std::to_string(newCurrentPoseIx) + " is out of range: the hand has " +
                                std::to_string(mixedPoses.size()) + " poses");
        return false;
    }
    MixedPose& entry = mixedPoses[newCurrentPoseIx];
    // A switch freezes the weights the others have now. Further calls for the same entry scale
    // those frozen weights, so repeated calls do not compound the fade. With A at 0.8, setting B
    // to 0.25 stores 0.8 for A and lowers it to 0.6; B at 1 then brings A to 0.
    if (!entry.additive && newCurrentPoseIx != currentPoseIx) {
        currentPoseIx = newCurrentPoseIx;
        for (int i = 0; i < static_cast<int>(mixedPoses.size()); ++i) {
            MixedPose& m = mixedPoses[i];
            m.previousValue = (m.value > 0.0f && i != newCurrentPoseIx) ? m.value : 0.0f;
        }
    }
    entry.value = value;
    if (entry.additive) return true;
    // The others keep the share they had when this pose became current.
    for (MixedPose& m : mixedPoses)
        if (m.previousValue != 0.0f) m.value = (1.0f - value) * m.previousValue;
    return true;
}

bool PoseMixer::SetPoseValue(Pose* pose, float value) {
    if (!pose) return false;
    // Appends a pose that is not listed yet, so the index passed on is in range.
    int ix = GetPoseIx(pose);
    if (value == 0.0f && ix == currentPoseIx) {
        Remove(pose);
        return true;
    }
    return SetPoseValue(ix, value);
}

void PoseMixer::ShowPose(HumanoidControl* humanoid, Side showSide) {
    detectedPoseIx = -1;
    if (!humanoid) return;
    // Without this the additive shows below would pile up on the result of the previous frame.
    if (poseMode == PoseMode::Set) ResetAffectedBones(humanoid, showSide);
    float best = -1.0f;
    for (int i = 0; i < static_cast<int>(mixedPoses.size()); ++i) {
        MixedPose& m = mixedPoses[i];
        // Later entries build on what the earlier ones showed.
        if (poseMode == PoseMode::Set && m.pose) m.pose->ShowBonesAdditive(humanoid, showSide, m.value);
        m.UpdateScore(humanoid, showSide);
        // Strictly greater, so the earlier entry wins a tie: scores 0.4, 0.7, 0.7 detect index 1.
        // Starting from -1 lets a score of 0 win too.
        if (m.score > best) {
            detectedPoseIx = i;
            best = m.score;
            detectedPose = m.pose;
        }
    }
}

void PoseMixer::ShowPose(HumanoidControl* humanoid) {
    for (MixedPose& m : mixedPoses) {
        if (!m.pose) continue;
        m.pose->ShowBlendshapes(humanoid, m.value);
        m.pose->ShowBones(humanoid, m.value);
    }
}

void PoseMixer::ResetAffectedBones(HumanoidControl* humanoid, Side showSide) {
    if (!humanoid) return;
    for (MixedPose& m : mixedPoses) {
        if (!m.pose) continue;
        for (auto& b : m.pose->bonePoses) {
            if (!b) continue;
            HumanoidControl::TargetedBone* bone = humanoid->GetBone(showSide, b->boneRef.sideBoneId());
            engine::Transform* target = bone && bone->target ? bone->target->transform.get() : nullptr;
            if (!target) continue;
            // A channel that no pose of the mix sets keeps its present value.
            if (b->setTranslation) target->SetPosition(bone->TargetBasePosition());
            if (b->setRotation) target->SetRotation(bone->TargetBaseRotation());
            if (b->setScale) target->SetLocalScale(engine::Vector3::one);
        }
    }
}

MixedPose* PoseMixer::Add() {
    // The entry holds a mere handle, so the new pose lives through ownPoses_. The pointer returned
    // goes into the vector and may dangle after a later append.
    ownPoses_.push_back(std::make_shared<Pose>());
    MixedPose entry;
    entry.pose = ownPoses_.back().get();
    mixedPoses.push_back(entry);
    return &mixedPoses.back();
}

MixedPose* PoseMixer::Add(Pose* pose) {
    int ix = Find(pose);
    if (ix >= 0) return &mixedPoses[ix];
    MixedPose entry;
    entry.pose = pose;
    mixedPoses.push_back(entry);
    return &mixedPoses.back();
}

MixedPose* PoseMixer::Add(std::shared_ptr<Pose> pose) {
    if (!pose) return nullptr;
    if (std::find(ownPoses_.begin(), ownPoses_.end(), pose) == ownPoses_.end()) ownPoses_.push_back(pose);
    return Add(pose.get());
}

int PoseMixer::GetPoseIx(Pose* pose) {
    int ix = Find(pose);
    if (ix >= 0) return ix;
    MixedPose entry;
    entry.pose = pose;
    mixedPoses.push_back(entry);
    return static_cast<int>(mixedPoses.size()) - 1;
}

void PoseMixer::Remove(Pose* pose) {
    // ownPoses_ is left alone, so a pose the mixer owns stays alive after its entry is gone.
    std::erase_if(mixedPoses, [pose](const MixedPose& m) { return m.pose.get() == pose; });
}

void PoseMixer::Cleanup() {
    std::erase_if(mixedPoses, [](const MixedPose& m) { return !m.pose; });
}

MixedPose* PoseMixer::GetEditedPose() {
    for (MixedPose& m : mixedPoses)
        if (m.pose && m.isEdited) return &m;
    return nullptr;
}

std::vector<std::string> PoseMixer::GetPoseNames() const {
    std::vector<std::string> names;
    names.reserve(mixedPoses.size());
    // A missing pose gives an empty name, which keeps positions equal to entry indices.
    for (const MixedPose& m : mixedPoses) names.push_back(m.pose ? m.pose->name : std::string());
    return names;
}

int PoseMixer::Find(const Pose* pose) const {
    for (int i = 0; i < static_cast<int>(mixedPoses.size()); ++i)
        if (mixedPoses[i].pose.get() == pose) return i;
    return -1;
}

} // namespace Kardel::Humanoid
