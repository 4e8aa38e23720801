/*
 * Translates between whole-body bone numbers, per-side numbers and the platform's humanoid ids.
 * Left bones are the side number plus 7 and right bones the side number plus 35; the conversions,
 * the range tests and the lookup table all rest on these two offsets, so they must change
 * together. The setters store one number and derive the other through the static conversions,
 * while platform ids come from a table built on first use.
 */
#include "avatar/tracking_data/BoneReference.h"

namespace Kardel::Humanoid::Tracking {

namespace {

using HB = engine::HumanBodyBones;

std::array<HB, 95> MakeTable() {
    std::array<HB, 95> t;
    // Bones that no later line sets, such as the finger metacarpals, keep LastBone and so report
    // that the platform lacks them.
    t.fill(HB::LastBone);
    auto set = [&](Bone b, HB h) { t[static_cast<size_t>(b)] = h; };
    set(Bone::Hips, HB::Hips);
    set(Bone::Spine, HB::Spine);
    set(Bone::Chest, HB::Chest);
    set(Bone::Neck, HB::Neck);
    set(Bone::Head, HB::Head);
    // Per side: shoulder to hand, fingers (no metacarpals), legs.
    for (int s = 0; s < 2; ++s) {
        int base = s == 0 ? 7 : 35;
        auto side = [&](SideBone sb, HB left, HB right) {
            t[static_cast<size_t>(base + static_cast<int>(sb))] = s == 0 ? left : right;
        };
        side(SideBone::Shoulder, HB::LeftShoulder, HB::RightShoulder);
        side(SideBone::UpperArm, HB::LeftUpperArm, HB::RightUpperArm);
        side(SideBone::Forearm, HB::LeftLowerArm, HB::RightLowerArm);
        side(SideBone::Hand, HB::LeftHand, HB::RightHand);
        side(SideBone::UpperLeg, HB::LeftUpperLeg, HB::RightUpperLeg);
        side(SideBone::LowerLeg, HB::LeftLowerLeg, HB::RightLowerLeg);
        side(SideBone::Foot, HB::LeftFoot, HB::RightFoot);
        side(SideBone::Toes, HB::LeftToes, HB::RightToes);
        int firstFinger = static_cast<int>(s == 0 ? HB::LeftThumbProximal : HB::RightThumbProximal);
        for (int f = 0; f < 5; ++f)
            for (int p = 0; p < 3; ++p) {
                // Thumb proximal is side bone 6; the other fingers start at their metacarpal.
                int sideBone = f == 0 ? 6 + p : 9 + 4 * (f - 1) + 1 + p;
                // Platform finger ids run in sequence, three to a finger. For the left side with f
                // = 1 and p = 0, side bone 10 becomes Bone 17 and takes the thumb proximal id plus
                // 3.
                t[static_cast<size_t>(base + sideBone)] = static_cast<HB>(firstFinger + 3 * f + p);
            }
    }
    set(Bone::LeftEye, HB::LeftEye);
    set(Bone::RightEye, HB::RightEye);
    set(Bone::Jaw, HB::Jaw);
    return t;
}

int N(Bone b) { return static_cast<int>(b); }

} // namespace

const std::array<engine::HumanBodyBones, 95>& BoneReference::humanBodyBones() {
    static const std::array<HB, 95> table = MakeTable();
    return table;
}

// With side at Left, setting bone 40 gives side bone 5; setting side bone 5 afterwards gives bone
// 12, because side was not updated.
void BoneReference::SetBoneId(Bone value) {
    boneId_ = value;
    sideBoneId_ = HumanoidSideBone(value);
}

// Set side first: changing it later does not recompute boneId.
void BoneReference::SetSideBoneId(SideBone value) {
    sideBoneId_ = value;
    boneId_ = HumanoidBone(side, value);
}

bool BoneReference::isCenterBone() const { return N(boneId_) >= 1 && N(boneId_) <= 7; }
bool BoneReference::isLeftSideBone() const { return N(boneId_) >= 8 && N(boneId_) <= 35; }
bool BoneReference::isRightSideBone() const { return N(boneId_) >= 36 && N(boneId_) <= 63; }
// Side bones 6 to 24, from thumb proximal to the last finger's end, plus 7.
bool BoneReference::isLeftHandBone() const { return N(boneId_) >= 13 && N(boneId_) <= 31; }
bool BoneReference::isRightHandBone() const { return N(boneId_) >= 41 && N(boneId_) <= 59; }
bool BoneReference::isFacialBone() const { return N(boneId_) >= 64 && N(boneId_) <= 94; }

Bone BoneReference::HumanoidBone(Side side, SideBone sideBone) {
    if (sideBone == SideBone::None) return Bone::None;
    int v = static_cast<int>(sideBone);
    if (side == Side::Right) return static_cast<Bone>(v + 35);
    if (side == Side::Left) return static_cast<Bone>(v + 7);
    return Bone::None;
}

SideBone BoneReference::HumanoidSideBone(Bone bone) {
    int b = N(bone);
    if (b >= 8 && b <= 35) return static_cast<SideBone>(b - 7);
    if (b >= 36 && b <= 63) return static_cast<SideBone>(b - 35);
    return SideBone::None;
}

SideBone BoneReference::HumanoidSideBone(Bone bone, Side& side) {
    int b = N(bone);
    side = b >= 36 && b <= 63 ? Side::Right : Side::Left;
    return HumanoidSideBone(bone);
}

SideBone BoneReference::HumanoidSideBone(Finger finger, FingerBone fingerBone) {
    // Four numbers per finger: finger 1 with fingerBone 0 gives 9, the metacarpal slot that the
    // table leaves unset.
    return static_cast<SideBone>(static_cast<int>(fingerBone) + 4 * static_cast<int>(finger) + 5);
}

engine::HumanBodyBones BoneReference::HumanBodyBone(Bone bone) {
    auto i = static_cast<size_t>(bone);
    // A negative value becomes a huge size_t, so one comparison guards both ends of the table.
    return i < 95 ? humanBodyBones()[i] : HB::LastBone;
}

} // namespace Kardel::Humanoid::Tracking
