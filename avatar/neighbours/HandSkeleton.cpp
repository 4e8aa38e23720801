/*
 * Builds a generic tracked hand as a tree of bones and serves those bones by finger and phalanx.
 * InitializeSkeleton fills the bone list that the getters and the line drawing read, so while the
 * list is empty the bone getters here return null. Bone lines and the other renderers are switched
 * separately, the first by show on each render update and the second by the enable and disable
 * calls.
 */
#include "avatar/neighbours/HandSkeleton.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(HandSkeleton)

void HandSkeleton::Register(engine::TypeInfo& type) {
    type.Field("isLeft", &HandSkeleton::isLeft);
    type.Field("show", &HandSkeleton::show);
}

namespace {
// Indexed by BoneId value, so the order must match that enum.
constexpr const char* kBoneNames[] = {
    "Hand",
    "ThumbProximal",
    "ThumbIntermediate",
    "ThumbDistal",
    "ThumbTip",
    "IndexMetaCarpal",
    "IndexProximal",
    "IndexIntermediate",
    "IndexDistal",
    "IndexTip",
    "MiddleMetaCarpal",
    "MiddleProximal",
    "MiddleIntermediate",
    "MiddleDistal",
    "MiddleTip",
    "RingMetaCarpal",
    "RingProximal",
    "RingIntermediate",
    "RingDistal",
    "RingTip",
    "LittleMetacarpal",
    "LittleProximal",
    "LittleIntermediate",
    "LittleDistal",
    "LittleTip",
    "Forearm",
};
} // namespace

const char* HandSkeleton::BoneName(BoneId id) {
    int i = static_cast<int>(id);
    return i >= 0 && i < static_cast<int>(BoneId::Count) ? kBoneNames[i] : "Invalid";
}

HandSkeleton* HandSkeleton::FindHandSkeleton(engine::Transform* trackerTransform, bool isLeft) {
    if (!trackerTransform) return nullptr;
    for (HandSkeleton* s : trackerTransform->gameObject()->GetComponentsInChildren<HandSkeleton>())
        if (s->isLeft == isLeft) return s;
    return nullptr;
}

void HandSkeleton::InitializeSkeleton() {
    bones.assign(static_cast<size_t>(BoneId::Count), nullptr);
    float s = isLeft ? -1.0f : 1.0f;
    for (int f = 0; f < 5; ++f) {
        engine::Transform* parent = transform();
        for (int j = 0; j < 4; ++j) {
            // Finger f's proximal bone is at 1 + 5f: 1 for the thumb, 6 for the index, 21 for the
            // little finger, whose tip is 24. The hand and metacarpal slots 0, 5, 10, 15 and 20
            // stay null, so readers must check entries.
            int id = 1 + 5 * f + j;
            auto bone = TrackedBone::Create(kBoneNames[id], parent);
            engine::Transform* t = bone->transform.get();
            if (j == 0 && f == 0) {
                t->SetLocalPosition({0, 0, 0.02f});
                t->SetLocalRotation(engine::Quaternion::Euler(0, 20, 25));
            } else if (j == 0) {
                // Spreads the fingers 0.02 apart along z: 0.02, 0, -0.02 and -0.04 from index to
                // little.
                t->SetLocalPosition({0.06f * s, 0, 0.04f - 0.02f * static_cast<float>(f)});
            } else {
                // Each joint is a child of the last, so the offsets add up: with unrotated joints
                // the right index tip lies 0.06 + 3 x 0.02 = 0.12 along x from the hand.
                float d = f == 2 ? 0.023f : f == 4 ? 0.015f : 0.02f;
                t->SetLocalPosition({d * s, 0, 0});
            }
            bones[static_cast<size_t>(id)] = bone;
            parent = t;
        }
    }
    auto forearm = TrackedBone::Create("Forearm", transform());
    forearm->transform->SetLocalPosition({isLeft ? 0.2f : -0.2f, 0, 0});
    bones[static_cast<size_t>(BoneId::Forearm)] = forearm;
}

engine::GameObject* HandSkeleton::CreateHandSkeleton(engine::Transform* trackerTransform, bool left, bool) {
    engine::GameObject* go = engine::GameObject::Create(left ? "Left Hand Skeleton" : "Right Hand Skeleton");
    go->transform()->SetParent(trackerTransform, false);
    go->transform()->SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
    return go;
}

engine::Transform* HandSkeleton::GetForearmBone() {
    // A device skeleton may hold fewer bones than the generic 26.
    size_t i = static_cast<size_t>(BoneId::Forearm);
    if (bones.size() < static_cast<size_t>(BoneId::Count) || !bones[i]) return nullptr;
    return bones[i]->transform.get();
}

engine::Transform* HandSkeleton::GetBone(Tracking::Finger finger, Tracking::FingerBone fingerBone) {
    if (bones.empty()) return nullptr;
    int id = GetBoneId(finger, fingerBone);
    if (id < 0 || id >= static_cast<int>(bones.size()) || !bones[static_cast<size_t>(id)]) return nullptr;
    return bones[static_cast<size_t>(id)]->transform.get();
}

void DrawBoneLines(const std::vector<std::shared_ptr<TrackedBone>>& bones, const bool* show) {
    for (const auto& bone : bones) {
        engine::Transform* t = bone ? bone->transform.get() : nullptr;
        if (!t) continue;
        auto* line = t->gameObject()->GetComponent<engine::LineRenderer>();
        if (!line) continue;
        engine::Vector3 parent =
            t->parent() ? t->InverseTransformPoint(t->parent()->position()) : engine::Vector3::zero;
        // The line's second point is the parent's position in this bone's own space, which has to
        // be renewed as the joint moves.
        line->SetPosition(1, parent);
        // A null show leaves the lines' enabled state as it is.
        if (show) line->SetEnabled(*show);
    }
}

// Skips line renderers, as DrawBoneLines governs those through show.
void SetSkeletonRenderers(engine::GameObject* root, bool enabled) {
    if (!root) return;
    for (auto* r : root->GetComponentsInChildren<engine::Renderer>(true))
        if (!dynamic_cast<engine::LineRenderer*>(r)) r->SetEnabled(enabled);
}

void HandSkeleton::UpdateSkeletonRender() { DrawBoneLines(bones, &show); }

void HandSkeleton::EnableRenderer() {
    // The rendered flag keeps repeated calls from walking the child renderers again.
    if (rendered || !show) return;
    SetSkeletonRenderers(gameObject(), true);
    rendered = true;
}

void HandSkeleton::DisableRenderer() {
    if (!rendered) return;
    SetSkeletonRenderers(gameObject(), false);
    rendered = false;
}

} // namespace Kardel::Humanoid
