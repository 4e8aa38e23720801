#pragma once
// The five fingers of one hand, three phalanges each. A finger is driven by
// its curl and swing (which turn the phalanx targets from their rest
// rotations) or by its phalanx targets directly (from which curl and swing
// are measured back). The curl setter stores the value as given; measured
// curls are clamped.
#include <array>
#include <string>
#include <vector>

#include "avatar/targets/HumanoidTarget.h"
#include "avatar/tracking_data/Bone.h"

namespace Kardel::Humanoid {

class HandTarget;

// The blend-shape side of a target; the fingers have none.
class ITarget {
public:
    virtual ~ITarget() = default;
    virtual std::vector<HumanoidTarget::TargetedBone*> GetBones() = 0;
    virtual engine::Component* blendshapeRenderer() = 0;
    virtual std::vector<std::string> GetBlendshapeNames() = 0;
    virtual int FindBlendshape(const std::string& namepart) = 0;
    virtual void SetBlendshapeWeight(const std::string& name, float weight) = 0;
    virtual float GetBlendshapeWeight(const std::string& name) = 0;
};

class FingersTarget : public ITarget {
public:
    enum class FingerGroup { AllButIndex = 0, FingersButIndex = 1, AllFingers = 2 };

    class TargetedFinger;

    class TargetedPhalanges : public HumanoidTarget::TargetedBone {
    public:
        TargetedPhalanges(TargetedFinger* finger, TargetedBone* nextBone);
        TargetedFinger* finger;
        engine::Quaternion defaultRotation = engine::Quaternion::identity;
        // Along the phalanx toward the next joint (not normalised).
        engine::Vector3 forward() const;
        // The rest frame; also stores the target's rest local rotation.
        engine::Quaternion DetermineRotation() override;
    };

    class TargetedFinger {
    public:
        explicit TargetedFinger(FingersTarget* fingers);
        TargetedFinger(const TargetedFinger&) = delete;
        TargetedFinger& operator=(const TargetedFinger&) = delete;

        FingersTarget* fingers;
        TargetedPhalanges proximal;
        TargetedPhalanges intermediate;
        TargetedPhalanges distal;

        void Init(FingersTarget* fingers);
        void RetrieveBones(HumanoidControl* humanoid, Tracking::Bone firstBoneId);
        void SetBoneIds(Tracking::Bone firstBoneId);
        void DoMeasurements();
        void MatchTargetToAvatar();

        float curl() const { return _curl; }
        void SetCurl(float value);
        float swing() const { return _swing; }
        void SetSwing(float value);
        bool isThumb() const;

        float GetCurl(HandTarget* handTarget);
        float GetTargetCurl(HandTarget* handTarget);
        float CalculateCurl();
        float GetSwing();
        // The curl (bones: the proximal and intermediate bones are there) and
        // swing measured from the proximal and intermediate targets' store
        // slots (-1: none), as GetCurl and GetSwing do through the links.
        void MeasureAt(bool left, int proximalTarget, int intermediateTarget, bool bones);
        engine::Vector3 right() const;

    private:
        float CalculateThumbCurl(bool left, const engine::Quaternion& localRotation) const;
        float CurlAt(bool left, int proximalTarget, int intermediateTarget);
        float SwingAt(int proximalTarget);
        float CalculateFingerCurl() const;
        float MeasureCurl(HandTarget* handTarget, bool needIntermediateBone);
        float _curl = 0.0f;
        float _swing = 0.0f;
        // The last swing measured and the proximal turn it came from: the
        // turn seldom changes while the swing is read every frame.
        engine::Quaternion swingFrom_;
        float swingMeasured_ = 0.0f;
        bool swingKnown_ = false;
        bool swingOfThumb_ = false;
        // Likewise the last turn between the proximal and intermediate targets
        // and its angle about forward, for a finger's curl.
        bool curlKnown_ = false;
        float curlZ_ = 0.0f;
        engine::Quaternion curlFrom_;
    };

    static const std::array<const char*, 15> boneNames;

    explicit FingersTarget(HandTarget* handTarget);

    HandTarget* handTarget;
    TargetedFinger thumb;
    TargetedFinger index;
    TargetedFinger middle;
    TargetedFinger ring;
    TargetedFinger little;
    std::array<TargetedFinger*, 5> allFingers;

    void NewComponent(HandTarget* owner) { handTarget = owner; }
    void RetrieveBones(HandTarget* owner);
    // The phalanges' bone ids for that side (proximal = the finger's first id, then +1, +2).
    void SetBoneIds(bool isLeft);
    void InitAvatar();
    void MatchTargetsToAvatar();
    // Forgets the proximal bones of the five fingers.
    void ClearHandBones();

    static void CopyFingerTargetsToRig(HandTarget* handTarget);
    static void CopyRigToFingerTargets(HandTarget* handTarget) { UpdateCurlValues(handTarget); }
    static void UpdateCurlValues(HandTarget* handTarget);
    static void UpdateTargetCurlValues(HandTarget* handTarget);

    float GetFingerCurl(Tracking::Finger finger);
    void DetermineFingerCurl();
    void DetermineFingerCurl(Tracking::Finger finger);
    void AddFingerCurl(Tracking::Finger finger, float curlValue);
    void SetFingerCurl(Tracking::Finger finger, float curlValue);
    void SetFingerGroupCurl(FingerGroup group, float curlValue);

    static engine::Transform* GetFingerBone(HandTarget* handTarget, Tracking::Finger finger,
                                            Tracking::FingerBones bone);
    static engine::Transform* GetFingerBone(engine::Animator* rig, bool isLeft, Tracking::Finger finger,
                                            Tracking::FingerBones bone);
    // The platform's humanoid bone number of that phalanx.
    static int FingerBoneNumber(bool isLeft, Tracking::Finger finger, Tracking::FingerBones bone);

    // ---- ITarget ----
    std::vector<HumanoidTarget::TargetedBone*> GetBones() override;
    engine::Component* blendshapeRenderer() override { return nullptr; }
    std::vector<std::string> GetBlendshapeNames() override { return {}; }
    int FindBlendshape(const std::string&) override { return -1; }
    void SetBlendshapeWeight(const std::string&, float) override {}
    float GetBlendshapeWeight(const std::string&) override { return 0.0f; }

    // Debug drawing; off in this build.
    void DrawTargetRig(HandTarget*) {}
    void DrawAvatarRig(HandTarget*) {}

    // The finger of that id; none outside thumb to little.
    TargetedFinger* finger(Tracking::Finger id);
};

} // namespace Kardel::Humanoid
