#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// A ball joint with a twist range about the axis and swing ranges about the
// swing axis and the third axis (degrees), as for limbs.
class CharacterJoint : public Joint {
    VQ_TYPE(CharacterJoint, Joint)

public:
    CharacterJoint() = default;
    CharacterJoint(const CharacterJoint& other) = default;

    const Vector3& swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vector3& value);
    float lowTwistLimit() const { return lowTwist_; }
    float highTwistLimit() const { return highTwist_; }
    void SetTwistLimits(float low, float high);
    float swing1Limit() const { return swing1_; }
    float swing2Limit() const { return swing2_; }
    void SetSwingLimits(float swing1, float swing2);

    static void Register(TypeInfo& type);

private:
    Vector3 swingAxis_{0.0f, 1.0f, 0.0f};
    float lowTwist_ = -20.0f;
    float highTwist_ = 70.0f;
    float swing1_ = 40.0f;
    float swing2_ = 40.0f;
};

} // namespace engine
