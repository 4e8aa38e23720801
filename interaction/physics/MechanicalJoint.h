#pragma once
// Keeps a kinematically moved part (slider, lever, knob) inside a box of
// offsets along its own axes around basePosition and inside a twist about
// limitAngleAxis around baseRotation; drives it at a set speed; reports where
// it is in each range (0 at the minimum, 1 at the maximum) every physics step.
// Without a body on the part the own step only drives it; followers and
// hands without a body of their own ask for the corrections instead.
#include <array>
#include <string>
#include <string_view>

#include "avatar/events/EventHandlers.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
class SceneLinks;
class Transform;
} // namespace engine

namespace Kardel {

class MechanicalJoint : public engine::Behaviour {
    VQ_TYPE(MechanicalJoint, engine::Behaviour)

public:
    static void Register(engine::TypeInfo& type);
    MechanicalJoint();

    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Transform> t;
    engine::Ref<engine::Transform> parent;

    bool limitX = true;
    bool limitY = true;
    bool limitZ = true;
    engine::Vector3 basePosition;
    engine::Vector3 minLocalPosition;
    engine::Vector3 maxLocalPosition;

    engine::Quaternion baseRotation = engine::Quaternion::identity;
    bool limitAngle = true;
    float maxLocalAngle = 0.0f;
    engine::Vector3 limitAngleAxis{0, 1, 0};

    float xValue = 0.0f;
    float yValue = 0.0f;
    float zValue = 0.0f;
    float angleValue = 0.0f;

    engine::Vector3 speed;
    float rotationSpeed = 0.0f;

    GameObjectEventHandlers gameObjectEvent;
    static const std::array<std::string, 7> sliderEventTypeLabels;
    FloatEventHandlers xSliderEvents;
    FloatEventHandlers ySliderEvents;
    FloatEventHandlers zSliderEvents;
    FloatEventHandlers angleEvents;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void MoveForward(float speedZ) { speed.z = speedZ; }
    void MoveSideward(float speedX) { speed.x = speedX; }
    void MoveUpward(float speedY) { speed.y = speedY; }
    void SetSpeed(const engine::Vector3& value) { speed = value; }
    void Rotate(float value) { rotationSpeed = value; }
    void LerpX(float f);
    void LerpY(float f);
    void LerpZ(float f);

    engine::Vector3 GetLocalPosition() const;
    engine::Vector3 GetWorldPosition(const engine::Vector3& localPosition) const;
    // The move back into the box; updates xValue, yValue, zValue.
    engine::Vector3 GetCorrectionVector();
    // To apply after the part's rotation; updates angleValue.
    engine::Quaternion GetCorrectionAxisRotation();
    engine::Quaternion GetCorrectionAxisRotation2();
    engine::Quaternion GetCorrectionRotation() const;

    static engine::Quaternion GetTwist(const engine::Quaternion& rotation, const engine::Vector3& axis);
    static engine::Quaternion Normalize(const engine::Quaternion& rotation);
    static engine::Vector3 ProjectPointOnPlane(const engine::Vector3& point, const engine::Vector3& planeOrigin,
                                               const engine::Vector3& planeNormal);

private:
    bool ReadXSliderEvents(std::string_view json, engine::SceneLinks& links);
    bool ReadYSliderEvents(std::string_view json, engine::SceneLinks& links);
    bool ReadZSliderEvents(std::string_view json, engine::SceneLinks& links);
    bool ReadAngleEvents(std::string_view json, engine::SceneLinks& links);
    static bool VectorIsNan(const engine::Vector3& v);
    void calculateAngleValue(const engine::Quaternion& clampedRotation);
    engine::Quaternion LocalRotation() const;
    engine::Vector3 LocalPoint() const;
    void Lerp(int axis, bool limited, float f);
    engine::Quaternion ClampedTwist(engine::Quaternion& r);
};

// The joint hybrid followers without a body look for.
class KinematicLimitations : public MechanicalJoint {
    VQ_TYPE(KinematicLimitations, MechanicalJoint)
};

} // namespace Kardel
