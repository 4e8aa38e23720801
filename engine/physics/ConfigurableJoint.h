#pragma once
#include "engine/physics/Joint.h"

namespace engine {

enum class ConfigurableJointMotion { Locked, Limited, Free };
enum class JointProjectionMode { None, PositionAndRotation };

// Each of the six motions (along and about the joint axis, the secondary axis
// and their cross product) is locked, limited or free. Projection snaps the
// moving body back to within projectionDistance (m) and projectionAngle
// (degrees) of the joint after each step when the solver lets it drift.
class ConfigurableJoint : public Joint {
    VQ_TYPE(ConfigurableJoint, Joint)

public:
    ConfigurableJoint() = default;
    ConfigurableJoint(const ConfigurableJoint& other) = default;

    const Vector3& secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(const Vector3& value);

    ConfigurableJointMotion xMotion() const { return motion_[0]; }
    ConfigurableJointMotion yMotion() const { return motion_[1]; }
    ConfigurableJointMotion zMotion() const { return motion_[2]; }
    ConfigurableJointMotion angularXMotion() const { return motion_[3]; }
    ConfigurableJointMotion angularYMotion() const { return motion_[4]; }
    ConfigurableJointMotion angularZMotion() const { return motion_[5]; }
    void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
    void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
    void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
    void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
    void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
    void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }

    // Limited linear motions stay within this distance (m) of the anchor.
    float linearLimit() const { return linearLimit_; }
    void SetLinearLimit(float metres);
    // Degrees; x has a low and a high end, y and z are symmetric.
    float lowAngularXLimit() const { return lowAngularX_; }
    float highAngularXLimit() const { return highAngularX_; }
    void SetAngularXLimits(float low, float high);
    float angularYLimit() const { return angularY_; }
    void SetAngularYLimit(float degrees);
    float angularZLimit() const { return angularZ_; }
    void SetAngularZLimit(float degrees);

    JointProjectionMode projectionMode = JointProjectionMode::None;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.0f;

    static void Register(TypeInfo& type);

private:
    void SetMotion(int index, ConfigurableJointMotion m);

    Vector3 secondaryAxis_{0.0f, 1.0f, 0.0f};
    ConfigurableJointMotion motion_[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    float linearLimit_ = 0.0f;
    float lowAngularX_ = 0.0f;
    float highAngularX_ = 0.0f;
    float angularY_ = 0.0f;
    float angularZ_ = 0.0f;
};

} // namespace engine
