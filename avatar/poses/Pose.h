#pragma once
// A stored body shape, mostly a hand shape: for some bones an offset, a
// rotation and a scale relative to a reference bone, and for some
// blendshapes a weight. Showing moves the target halves of the humanoid's
// targeted bones (the solvers carry them over to the model); a pose stored
// for the left side serves the right side mirrored. Poses are shared data
// assets, loaded by name; showing never changes them.
#include <memory>
#include <string>
#include <vector>

#include "avatar/tracking_data/Bone.h"
#include "avatar/tracking_data/BoneReference.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace Kardel::Humanoid {

class HumanoidControl;

class BonePose {
public:
    Tracking::BoneType boneType = Tracking::BoneType::AllBones; // authoring only
    Tracking::BoneReference boneRef;
    // Bone None: the humanoid's root is the reference.
    Tracking::BoneReference referenceBoneRef;
    bool setTranslation = false;
    bool setRotation = false;
    bool setScale = false;
    engine::Vector3 translation; // metres, from the rest position, reference axes
    engine::Quaternion rotation = engine::Quaternion::identity;
    engine::Vector3 scale = engine::Vector3::one;

    void ShowPose(HumanoidControl* humanoid, float value);
    void ShowPose(HumanoidControl* humanoid, Tracking::Side showSide, float value);
    void ShowPoseAdditive(HumanoidControl* humanoid, Tracking::Side showSide, float value);
    // 1 at a match of the avatar bone, 0.25 at 45 degrees, 0 from 90 degrees.
    float GetScore(HumanoidControl* humanoid, Tracking::Side side);
    void UpdateTranslation(HumanoidControl* humanoid, Tracking::Side side = Tracking::Side::AnySide);
    void UpdateRotation(HumanoidControl* humanoid, Tracking::Side side = Tracking::Side::AnySide);
    void Reset(HumanoidControl* humanoid);
    void SetReferenceRoot();
    void SetReference(Tracking::Bone referenceBoneId);
    void SetReferenceLocal(HumanoidControl* humanoid, Tracking::Side side = Tracking::Side::AnySide);

    // Side-independent: a side bone stored for any side, mirrored on the right.
    bool Mirrors(Tracking::Side showSide) const;

private:
    void Show(HumanoidControl* humanoid, Tracking::Side showSide, float value, bool additive);
};

class BlendshapePose {
public:
    virtual ~BlendshapePose() = default;
    engine::Ref<engine::SkinnedMeshRenderer> renderer;
    int blendshapeId = 0;
    float value = 0.0f; // 0 to 1 at the full pose

    virtual void ShowPose(HumanoidControl* humanoid, float value);
};

class Pose : public engine::Object {
    VQ_TYPE(Pose, engine::Object)

public:
    Pose() = default;
    explicit Pose(std::string poseName) : name(std::move(poseName)) {}

    // The asset's name; pose events compare poses by it.
    std::string name;
    std::vector<std::unique_ptr<BonePose>> bonePoses;
    std::vector<std::unique_ptr<BlendshapePose>> blendshapePoses;

    std::string GetName() const override { return name; }
    virtual float GetConfidence() { return 0.0f; }

    void Show(HumanoidControl* humanoid, float value);
    void Show(HumanoidControl* humanoid, Tracking::Side showSide, float value);
    // Bones only: blendshapes are never shown additively.
    void ShowAdditive(HumanoidControl* humanoid, Tracking::Side showSide, float value);
    void ShowBones(HumanoidControl* humanoid, float value);
    void ShowBones(HumanoidControl* humanoid, Tracking::Side showSide, float value);
    void ShowBonesAdditive(HumanoidControl* humanoid, Tracking::Side showSide, float value);
    void ShowBlendshapes(HumanoidControl* humanoid, float value);
    // The mean bone score; bone poses that cannot be scored count as 0.
    float GetScore(HumanoidControl* humanoid, Tracking::Side side);

    BonePose* GetBone(Tracking::Bone boneId);
    BonePose* GetSideBone(Tracking::SideBone sideBoneId);
    BonePose* AddBone(Tracking::Bone boneId, bool useSideBones = false);
    BonePose* CheckBone(Tracking::Bone boneId, bool useSideBones = false);
    BlendshapePose* GetBlendshape(engine::SkinnedMeshRenderer* renderer, int blendshapeId);
    BlendshapePose* AddBlendshape(engine::SkinnedMeshRenderer* renderer, int blendshapeId);
    BlendshapePose* CheckBlendshape(engine::SkinnedMeshRenderer* renderer, int blendshapeId);
    // Drops bone poses that set nothing and blendshape poses of weight 0.
    void Cleanup();

    // Records the trunk, hand and foot targets, then cleans up.
    virtual void UpdatePose(HumanoidControl* humanoid);
    void UpdatePose(HumanoidControl* humanoid, Tracking::Bone boneId);
};

} // namespace Kardel::Humanoid
