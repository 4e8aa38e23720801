#pragma once
// The sensor component of a tracked hand: one scene object per tracked bone,
// posed by its device, drawn as white lines from each bone to its parent. The
// base builds a generic hand; a device's skeleton replaces it with its own
// bones and maps finger bones to its bone ids.
#include <memory>
#include <vector>

#include "avatar/neighbours/SensorComponent.h"
#include "avatar/neighbours/TrackedBone.h"
#include "avatar/tracking_data/Bone.h"

namespace Kardel::Humanoid {

class HandSkeleton : public SensorComponent {
    VQ_TYPE(HandSkeleton, SensorComponent)

public:
    enum class BoneId : int32_t {
        Invalid = -1,
        Hand = 0,
        ThumbProximal = 1,
        ThumbIntermediate = 2,
        ThumbDistal = 3,
        ThumbTip = 4,
        IndexMetaCarpal = 5,
        IndexProximal = 6,
        IndexIntermediate = 7,
        IndexDistal = 8,
        IndexTip = 9,
        MiddleMetaCarpal = 10,
        MiddleProximal = 11,
        MiddleIntermediate = 12,
        MiddleDistal = 13,
        MiddleTip = 14,
        RingMetaCarpal = 15,
        RingProximal = 16,
        RingIntermediate = 17,
        RingDistal = 18,
        RingTip = 19,
        LittleMetacarpal = 20,
        LittleProximal = 21,
        LittleIntermediate = 22,
        LittleDistal = 23,
        LittleTip = 24,
        Forearm = 25,
        Count = 26,
    };

    static void Register(engine::TypeInfo& type);

    bool isLeft = false;
    bool show = false;
    // By BoneId; empty entries where the skeleton has no such bone.
    std::vector<std::shared_ptr<TrackedBone>> bones;
    bool rendered = false;

    // The first skeleton of that side on the transform or its active descendants.
    static HandSkeleton* FindHandSkeleton(engine::Transform* trackerTransform, bool isLeft);
    static const char* BoneName(BoneId id);

    // The generic hand.
    virtual void InitializeSkeleton();
    // "Left Hand Skeleton" or "Right Hand Skeleton" at the tracker's origin;
    // the subclass puts its component on it.
    virtual engine::GameObject* CreateHandSkeleton(engine::Transform* trackerTransform, bool isLeft,
                                                   bool showRealObjects);
    // None unless the list holds all 26 bones.
    virtual engine::Transform* GetForearmBone();
    virtual engine::Transform* GetWristBone() { return transform(); }
    // None for a bone the skeleton has not got.
    virtual engine::Transform* GetBone(Tracking::Finger finger, Tracking::FingerBone fingerBone);
    // -1 here: the base maps no finger bone.
    virtual int32_t GetBoneId(Tracking::Finger finger, Tracking::FingerBone fingerBone) {
        (void)finger;
        (void)fingerBone;
        return -1;
    }

    // Each present bone's line runs to its parent and shows while `show` is on.
    void UpdateSkeletonRender();
    void EnableRenderer();
    void DisableRenderer();
};

// Switches every renderer on the object and below it but line renderers.
void SetSkeletonRenderers(engine::GameObject* root, bool enabled);
// Each present bone's line from the bone to its parent.
void DrawBoneLines(const std::vector<std::shared_ptr<TrackedBone>>& bones, const bool* show);

} // namespace Kardel::Humanoid
