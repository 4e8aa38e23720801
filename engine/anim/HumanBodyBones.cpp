/*
 * Converts humanoid bones to their names and back through one table, and tells which bones a rig
 * can't do without. The enum value is the table index in both directions, so a bone's name
 * converts back to the same bone. The required set is kept apart from the table, and
 * Avatar::BuildHuman uses it to decide validity.
 */
#include "engine/anim/HumanBodyBones.h"

namespace engine {

namespace {
// Position is meaning here: entry i must name the enum value i. Left-hand fingers take 24 to 38,
// right-hand fingers 39 to 53, and UpperChest comes last at 54 instead of beside Chest. Inserting
// a name in the middle would shift every bone after it.
constexpr std::string_view kNames[] = {"Hips",
                                       "LeftUpperLeg",
                                       "RightUpperLeg",
                                       "LeftLowerLeg",
                                       "RightLowerLeg",
                                       "LeftFoot",
                                       "RightFoot",
                                       "Spine",
                                       "Chest",
                                       "Neck",
                                       "Head",
                                       "LeftShoulder",
                                       "RightShoulder",
                                       "LeftUpperArm",
                                       "RightUpperArm",
                                       "LeftLowerArm",
                                       "RightLowerArm",
                                       "LeftHand",
                                       "RightHand",
                                       "LeftToes",
                                       "RightToes",
                                       "LeftEye",
                                       "RightEye",
                                       "Jaw",
                                       "LeftThumbProximal",
                                       "LeftThumbIntermediate",
                                       "LeftThumbDistal",
                                       "LeftIndexProximal",
                                       "LeftIndexIntermediate",
                                       "LeftIndexDistal",
                                       "LeftMiddleProximal",
                                       "LeftMiddleIntermediate",
                                       "LeftMiddleDistal",
                                       "LeftRingProximal",
                                       "LeftRingIntermediate",
                                       "LeftRingDistal",
                                       "LeftLittleProximal",
                                       "LeftLittleIntermediate",
                                       "LeftLittleDistal",
                                       "RightThumbProximal",
                                       "RightThumbIntermediate",
                                       "RightThumbDistal",
                                       "RightIndexProximal",
                                       "RightIndexIntermediate",
                                       "RightIndexDistal",
                                       "RightMiddleProximal",
                                       "RightMiddleIntermediate",
                                       "RightMiddleDistal",
                                       "RightRingProximal",
                                       "RightRingIntermediate",
                                       "RightRingDistal",
                                       "RightLittleProximal",
                                       "RightLittleIntermediate",
                                       "RightLittleDistal",
                                       "UpperChest"};
// Catches a missing or surplus name at compile time, but not two names that are swapped.
static_assert(std::size(kNames) == kHumanBoneCount);
} // namespace

// The view points at static text, so it stays valid for the whole run. An out-of-range value gives
// an empty view instead of reading past the table.
std::string_view HumanBoneName(HumanBodyBones bone) {
    int i = static_cast<int>(bone);
    if (i < 0 || i >= kHumanBoneCount) return {};
    return kNames[i];
}

// The match is exact and case-sensitive: "Head" gives index 10, while "head" or an empty name
// gives nullopt. Callers must test the result before using it.
std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name) {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (kNames[i] == name) return static_cast<HumanBodyBones>(i);
    return std::nullopt;
}

// Fifteen bones are required: hips, spine, head and three per limb. Adding one here makes avatars
// that don't map it invalid, and Animator::GetBoneTransform then returns null for all their bones.
bool IsRequiredHumanBone(HumanBodyBones bone) {
    switch (bone) {
    case HumanBodyBones::Hips:
    case HumanBodyBones::LeftUpperLeg:
    case HumanBodyBones::RightUpperLeg:
    case HumanBodyBones::LeftLowerLeg:
    case HumanBodyBones::RightLowerLeg:
    case HumanBodyBones::LeftFoot:
    case HumanBodyBones::RightFoot:
    case HumanBodyBones::Spine:
    case HumanBodyBones::Head:
    case HumanBodyBones::LeftUpperArm:
    case HumanBodyBones::RightUpperArm:
    case HumanBodyBones::LeftLowerArm:
    case HumanBodyBones::RightLowerArm:
    case HumanBodyBones::LeftHand:
    case HumanBodyBones::RightHand:
        return true;
    // Covers the optional bones, such as chest, neck, shoulders, toes and fingers, and also values
    // outside the enum's range.
    default:
        return false;
    }
}

} // namespace engine
