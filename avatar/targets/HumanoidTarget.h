#pragma once
// One body target of a humanoid (hips, head, hand, foot) and its targeted
// bones. A targeted bone pairs the target half (a node of the invisible
// targets rig, where sensors, animators and poses put the bone, with
// confidences) with the bone half (the avatar model's bone, which the
// solvers turn), bound by a rotation offset each way:
//   bone rotation = target rotation × target.toBoneRotation
//   target-space rotation = bone rotation × bone.toTargetRotation
// Solvers turn a bone from a rotation in target space with SetBoneRotation.
// Rest poses are measured once: a basePosition of exactly zero or a
// baseRotation equal to identity means "not measured yet".
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/targets/Target.h"
#include "avatar/tracking_data/Bone.h"
#include "avatar/tracking_data/Confidence.h"
#include "avatar/tracking_data/Rotation.h"
#include "avatar/tracking_data/TargetData.h"
#include "engine/anim/Animator.h"
#include "engine/core/LinkedValue.h"
#include "engine/core/TransformLink.h"

namespace Kardel {
class Sensor;
}

namespace Kardel::Humanoid {

class HumanoidControl;
using Tracking::Bone;
using Tracking::Confidence;

class HumanoidTarget : public Target {
    VQ_TYPE(HumanoidTarget, Target)

public:
    // The target half: a node of the targets rig with its confidences.
    class TargetTransform : public Tracking::TargetData {
    public:
        engine::TransformLink transform;
        // Rest rotation relative to the reference (parent bone's target, else the scene parent).
        engine::Quaternion baseRotation = engine::Quaternion::identity;
        // Rest position in the reference's local space.
        engine::Vector3 basePosition;
        // Copied into the finger solver's table of slots: assigning it tells the store.
        engine::LinkedValue<engine::Quaternion> toBoneRotation = engine::Quaternion::identity;
    };

    // The bone half: the avatar model's bone and its joint-limit settings.
    class BoneTransform {
    public:
        engine::TransformLink transform;
        float length = 0.0f; // metres; 0.02 when it cannot be measured
        bool jointLimitations = false;
        float maxAngle = 0.0f; // degrees away from the rest (parent) rotation
        engine::Vector3 minAngles;
        engine::Vector3 maxAngles;
        // Rest rotation relative to the avatar root, for anatomical subclasses.
        engine::Quaternion baseRotation = engine::Quaternion::identity;
        engine::Vector3 basePosition;
        // All zero until measured.
        engine::Quaternion toTargetRotation;
        // Motion state that nothing updates or reads.
        float lastTime = 0.0f;
        engine::Quaternion lastRotation;
        engine::Quaternion rotationVelocity;
        engine::Vector3 lastPosition;
        engine::Vector3 velocity;

        // The bone's world rotation in target axes; needs the bone transform.
        engine::Quaternion targetRotation() const;
    };

    class TargetedBone {
    public:
        TargetedBone();
        explicit TargetedBone(TargetedBone* nextBone);
        virtual ~TargetedBone() = default;
        TargetedBone(const TargetedBone&) = delete;
        TargetedBone& operator=(const TargetedBone&) = delete;

        std::string name; // label only
        Bone boneId = Bone::None;
        std::unique_ptr<TargetTransform> target;
        std::unique_ptr<BoneTransform> bone;
        // The bone whose frame the rest pose refers to (owned by a target of the same humanoid).
        TargetedBone* parent = nullptr;
        // The next bone towards the chain's end, for lengths.
        TargetedBone* nextBone = nullptr;
        float lastTime = 0.0f; // frame clock of the last velocity sample
        engine::Quaternion lastRotation;
        engine::Vector3 lastPosition;
        engine::Vector3 velocity;        // metres per second
        engine::Vector3 angularVelocity; // radians per second, axis × angle

        bool isPresent() const { return target->confidence.position > 0.0f; }

        virtual void Init() {}
        // The target transform's world rotation; identity without one.
        virtual engine::Quaternion DetermineRotation();
        virtual void MatchTargetToAvatar();
        virtual void DetermineBasePosition();
        virtual void DetermineBaseRotation();
        virtual engine::Vector3 TargetBasePosition();
        virtual engine::Quaternion TargetBaseRotation();
        virtual float GetTension() { return 0.0f; }
        virtual void CalculateVelocity();

        void RetrieveBones(HumanoidControl* humanoid);
        void RetrieveBone(HumanoidControl* humanoid, engine::HumanBodyBones boneId);
        void SetTargetPositionToAvatar();
        void CopyBonePositionToTarget() { SetTargetPositionToAvatar(); }
        void DoMeasurements();
        void CalculateTarget2BoneRotation();
        void CalculateBoneLengths();
        void SetBonePosition(const engine::Vector3& position);
        void SetBoneRotation(const engine::Quaternion& rotation);

        static float GetTension(const engine::Quaternion& restRotation, TargetedBone* targetedBone);
        static float GetTensionFromAngle(float angle, float max);
        // A new scene object with that name, identity world rotation, no parent.
        static engine::Transform* NewTargetTransform(std::string_view name);

    protected:
        // Where the rest pose is measured: the parent bone's target, else the
        // scene parent; null means world space.
        engine::Transform* ReferenceTransform() const;
    };

    engine::Ref<HumanoidControl> humanoid;

    virtual TargetedBone* main() = 0;
    virtual engine::Transform* GetDefaultTarget(HumanoidControl* humanoid) = 0;
    virtual void InitAvatar() = 0;
    virtual void NewComponent(HumanoidControl* humanoid);
    // Debug drawing; off in this build.
    virtual void DrawTargetRig(HumanoidControl*) {}
    virtual void DrawAvatarRig(HumanoidControl*) {}
    virtual void DrawTensions() {}
    virtual void DrawTensionGizmo(TargetedBone*) {}
    virtual void UpdateMovements(HumanoidControl* humanoid) = 0;
    virtual void MatchTargetsToAvatar() = 0;
    virtual void CopyTargetToRig() = 0;
    virtual void CopyRigToTarget() = 0;
    // The target's procedural animator.
    virtual Sensor* animator() = 0;

    // Component copies, no change of axes.
    static Tracking::Vector ToVector(const engine::Vector3& v) { return {v.x, v.y, v.z}; }
    static engine::Vector3 ToVector3(const Tracking::Vector& v) { return {v.x, v.y, v.z}; }
    static Tracking::Rotation ToRotation(const engine::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
    static engine::Quaternion ToQuaternion(const Tracking::Rotation& r) { return {r.x, r.y, r.z, r.w}; }
    static void SetRotation(engine::Transform* transform, const Tracking::Rotation& rotation);

    // Default-bone lookup: nothing when boneTransform is set or rig is absent;
    // else the rig's bone for the number, else the names in order (FindDeepChild).
    static void GetDefaultBone(engine::Animator* rig, engine::TransformLink& boneTransform, Bone boneId,
                               const std::vector<std::string>& boneNames = {});
    static void GetDefaultBone(engine::Animator* rig, engine::TransformLink& boneTransform,
                               engine::HumanBodyBones boneId, const std::vector<std::string>& boneNames = {});
    // As GetDefaultBone; when still absent, a stand-alone node named after the bone ("LeftHand").
    static void GetDefaultTargetBone(engine::Animator* rig, engine::TransformLink& boneTransform, Bone boneId,
                                     const std::vector<std::string>& boneNames = {});
    static void GetDefaultBone(engine::Animator* rig, engine::TransformLink& boneTransform,
                               const std::vector<std::string>& boneNames);

    // Debug drawing; off in this build.
    static void DrawTarget(Confidence, engine::Transform*, const engine::Vector3&, float) {}
    static void DrawTargetBone(TargetedBone*, const engine::Vector3&) {}
    static void DrawTargetBone(TargetTransform*, const engine::Vector3&) {}
    static void DrawAvatarBone(TargetedBone*, const engine::Vector3&) {}
    static void DrawAvatarBone(BoneTransform*, const engine::Vector3&) {}

protected:
    // Set-up shared by the body targets, each over its own bones (main first).
    void RetrieveChain(std::initializer_list<TargetedBone*> bones);
    void InitChain(std::initializer_list<TargetedBone*> bones);
    void MatchChain(std::initializer_list<TargetedBone*> bones);
    // Copies between this object and the main bone's target transform; nothing
    // when they are the same object, and no copy to the rig while an animation
    // controller drives it.
    void CopyMainToRig();
    void CopyRigToMain();
    // Plain forward kinematics: every bone with a bone transform takes its
    // target's rotation.
    static void SolveForward(std::initializer_list<TargetedBone*> bones);
};

// The same conversions as HumanoidTarget's, for the tracking layer.
struct VectorRotation {
    static Tracking::Vector ToVector(const engine::Vector3& v) { return HumanoidTarget::ToVector(v); }
    static engine::Vector3 ToVector3(const Tracking::Vector& v) { return HumanoidTarget::ToVector3(v); }
    static Tracking::Rotation ToRotation(const engine::Quaternion& q) { return HumanoidTarget::ToRotation(q); }
    static engine::Quaternion ToQuaternion(const Tracking::Rotation& r) { return HumanoidTarget::ToQuaternion(r); }
    static void SetRotation(engine::Transform* t, const Tracking::Rotation& r) { HumanoidTarget::SetRotation(t, r); }
};

} // namespace Kardel::Humanoid
