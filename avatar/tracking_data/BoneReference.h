#pragma once
// Names one bone in any of the numberings and keeps boneId and sideBoneId
// consistent; maps every Bone to the skeletal-animation platform's humanoid
// bone id (LastBone, 55, where the platform has no such bone).
#include <array>

#include "avatar/tracking_data/Bone.h"
#include "engine/anim/HumanBodyBones.h"

namespace Kardel::Humanoid::Tracking {

class BoneReference {
public:
    // Filled once, when the type is first used.
    static const std::array<engine::HumanBodyBones, 95>& humanBodyBones();

    BoneType type = BoneType::AllBones;
    // The side used when a side bone number is set.
    Side side = Side::AnySide;

    Bone boneId() const { return boneId_; }
    // Also derives sideBoneId; side is not changed.
    void SetBoneId(Bone value);
    SideBone sideBoneId() const { return sideBoneId_; }
    // Also derives boneId from side (None for AnySide).
    void SetSideBoneId(SideBone value);
    // Unchecked reinterpretations of boneId.
    CenterBone centerBoneId() const { return static_cast<CenterBone>(boneId_); }
    void SetCenterBoneId(CenterBone value) { SetBoneId(static_cast<Bone>(value)); }
    FacialBone faceBoneId() const { return static_cast<FacialBone>(static_cast<int>(boneId_) - 63); }
    void SetFaceBoneId(FacialBone value) { SetBoneId(static_cast<Bone>(static_cast<int>(value) + 63)); }
    engine::HumanBodyBones humanBodyBone() const { return HumanBodyBone(boneId_); }

    bool isCenterBone() const;
    bool isSideBone() const { return sideBoneId_ != SideBone::None; }
    bool isLeftSideBone() const;
    bool isRightSideBone() const;
    // Finger bones only (the hand bone itself is not one).
    bool isHandBone() const { return isLeftHandBone() || isRightHandBone(); }
    bool isLeftHandBone() const;
    bool isRightHandBone() const;
    bool isFacialBone() const;

    static Bone HumanoidBone(CenterBone centerBone) { return static_cast<Bone>(centerBone); }
    static CenterBone HumanoidCenterBone(Bone bone) { return static_cast<CenterBone>(bone); }
    static Bone HumanoidBone(Side side, SideBone sideBone);
    static SideBone HumanoidSideBone(Bone bone);
    // The side comes out as Left for every bone that is not on the right.
    static SideBone HumanoidSideBone(Bone bone, Side& side);
    static SideBone HumanoidSideBone(Finger finger, FingerBone fingerBone);
    static Bone HumanoidBone(FacialBone faceBone) { return static_cast<Bone>(static_cast<int>(faceBone) + 63); }
    static FacialBone HumanoidFaceBone(Bone bone) { return static_cast<FacialBone>(static_cast<int>(bone) - 63); }
    // LastBone for Count and values out of range.
    static engine::HumanBodyBones HumanBodyBone(Bone bone);

private:
    Bone boneId_ = Bone::None;
    SideBone sideBoneId_ = SideBone::None;
};

} // namespace Kardel::Humanoid::Tracking
