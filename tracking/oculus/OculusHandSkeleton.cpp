/*
 * Builds a tree of bone objects from the plugin's hand skeleton and poses it from the plugin's
 * hand state. UpdateComponent retries the build until bones exist, then places the skeleton object
 * at the hand's root and writes local bone rotations. Its status and confidences are what
 * OculusHand reads to decide whether the skeleton drives the hand.
 */
#include "tracking/oculus/OculusHandSkeleton.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace Kardel::Tracking {

using Device = Humanoid::Tracking::OculusDevice;

VQ_DEFINE_TYPE(OculusHandSkeleton)

namespace {
engine::Vector3 ToEngine(const Device::Vector3f& v) { return {v.x, v.y, -v.z}; }
// The plugin's z axis runs against the engine's, so the point (1, 2, -3) becomes (1, 2, 3). The
// same mirroring applied to a rotation negates x and y and keeps z and w.
engine::Quaternion ToEngine(const Device::Quatf& q) { return {-q.x, -q.y, q.z, q.w}; }

// Each bone's parent index, -1 for the skeleton object: a parent out of
// range or the bone itself is dropped, and so is the one that, in bone
// order, would close a cycle.
std::vector<int> SoundParents(const Device::Skeleton& skeleton, int count) {
    std::vector<int> parents(count, -1);
    for (int i = 0; i < count; i++) {
        int p = skeleton.Bones[i].ParentBoneIndex;
        if (p >= 0 && p < count && p != i) parents[i] = p;
    }
    for (int i = 0; i < count; i++) {
        int p = parents[i];
        // The step limit ends a walk that enters a cycle not containing i. If bones 0 and 1 name
        // each other, bone 0 loses its parent, and bone 1 then reaches -1 and keeps bone 0.
        for (int steps = 0; p != -1 && steps <= count; steps++) {
            if (p == i) {
                parents[i] = -1;
                break;
            }
            p = parents[p];
        }
    }
    return parents;
}
} // namespace

const char* OculusHandSkeleton::BoneName(int32_t boneId) {
    static constexpr const char* names[] = {
        "Hand_WristRoot", "Hand_ForearmStub", "Hand_Thumb0",   "Hand_Thumb1",    "Hand_Thumb2",  "Hand_Thumb3",
        "Hand_Index1",    "Hand_Index2",      "Hand_Index3",   "Hand_Middle1",   "Hand_Middle2", "Hand_Middle3",
        "Hand_Ring1",     "Hand_Ring2",       "Hand_Ring3",    "Hand_Pinky0",    "Hand_Pinky1",  "Hand_Pinky2",
        "Hand_Pinky3",    "Hand_ThumbTip",    "Hand_IndexTip", "Hand_MiddleTip", "Hand_RingTip", "Hand_PinkyTip"};
    // The table needs an entry for each id below kMaxBones, as this check is the sole bound on the
    // lookup.
    if (boneId < 0 || boneId >= Device::kMaxBones) return "Invalid";
    return names[boneId];
}

void OculusHandSkeleton::InitializeSkeleton() {
    Device::Skeleton skeleton{};
    if (!Device::GetSkeleton(isLeft, skeleton)) return;
    int count = static_cast<int>(std::min<uint32_t>(skeleton.NumBones, Device::kMaxBones));
    bones.assign(count, nullptr);
    for (int i = 0; i < count; i++) {
        const auto& b = skeleton.Bones[i];
        auto bone = TrackedBone::Create(BoneName(b.Id), transform());
        bone->transform->SetLocalPositionAndRotation(ToEngine(b.Pose.Position), ToEngine(b.Pose.Orientation));
        bones[i] = std::move(bone);
    }
    // Parents are linked after the whole list exists, because a bone may name one that comes
    // later. Passing false keeps the local pose set above, which then counts from the real parent.
    std::vector<int> parents = SoundParents(skeleton, count);
    for (int i = 0; i < count; i++)
        bones[i]->transform->SetParent(parents[i] == -1 ? transform() : bones[parents[i]]->transform.get(), false);
}

void OculusHandSkeleton::UpdateComponent() {
    HandSkeleton::UpdateComponent();
    if (bones.empty()) InitializeSkeleton();
    if (bones.empty()) {
        status = Tracker::Status::Unavailable;
        DisableRenderer();
        return;
    }
    Device::Hand hand = isLeft ? Device::Hand::HandLeft : Device::Hand::HandRight;
    // Bones exist but the hand is not seen: this reports Present rather than Unavailable and
    // leaves the last pose in place.
    if (!Device::GetHandState(Device::Step::Render, hand, handState) || handState.Status == 0) {
        status = Tracker::Status::Present;
        DisableRenderer();
        return;
    }
    status = Tracker::Status::Tracking;
    if (trackerTransform) {
        // The eye height is added along world up, after the conversion out of tracker space.
        engine::Vector3 root = trackerTransform->TransformPoint(ToEngine(handState.RootPose.Position)) +
                               engine::Vector3::up * Device::eyeHeight();
        transform()->SetPositionAndRotation(root,
                                            trackerTransform->rotation() * ToEngine(handState.RootPose.Orientation));
    }
    positionConfidence = rotationConfidence = 0.9f;
    // The two lists may differ in length, so the shorter one sets the limit.
    size_t n = std::min(bones.size(), handState.BoneRotations.size());
    for (size_t i = 0; i < n; i++)
        if (bones[i]) bones[i]->transform->SetLocalRotation(ToEngine(handState.BoneRotations[i]));
    EnableRenderer();
    UpdateSkeletonRender();
}

int32_t OculusHandSkeleton::GetBoneId(Humanoid::Tracking::Finger finger, Humanoid::Tracking::FingerBone fingerBone) {
    return static_cast<int32_t>(Device::GetBoneId(finger, fingerBone));
}

} // namespace Kardel::Tracking
