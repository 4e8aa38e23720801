#pragma once
// Aligns the avatar's whole tracking space with two marks in the scene: while
// its object is active, once the user holds the left and right hand
// controllers on the two marks at the same time (within positionMargin), the
// tracking space turns and moves so the controllers sit on the marks, and the
// component's object switches itself off. Guide lines on the controllers show
// where the other mark should be.
#include "engine/core/Behaviour.h"

namespace engine {
class LineRenderer;
}
namespace Kardel::Humanoid {
class HumanoidControl;
}

namespace Kardel {

class CalibrationPoint : public engine::Behaviour {
    VQ_TYPE(CalibrationPoint, engine::Behaviour)

public:
    static void Register(engine::TypeInfo& type);

    engine::Ref<engine::Transform> leftCalibrationPoint;
    engine::Ref<engine::Transform> rightCalibrationPoint;
    bool leftDetected = false;
    bool rightDetected = false;
    float rotationMargin = 5.0f;  // degrees; not read
    float positionMargin = 0.01f; // metres
    engine::Ref<Humanoid::HumanoidControl> humanoid;
    // Empty: the avatar's headset hand sensor objects.
    engine::Ref<engine::Transform> leftController;
    engine::Ref<engine::Transform> rightController;
    engine::Ref<engine::LineRenderer> leftLineRenderer;
    engine::Ref<engine::LineRenderer> rightLineRenderer;

    void Awake() override;
    void Update() override;
    // The right mark as seen from the left one, placed on the left controller,
    // is within the margin of the right controller.
    bool DetectRightFromLeft() const;
    bool DetectLeftFromRight() const;
    // A local-space line on obj from its origin to vector, 0.01 wide.
    static engine::LineRenderer* AddLineRenderer(engine::GameObject* obj, const engine::Vector3& vector);
    // Another calibration: the object goes active again.
    void StartCalibrate();

private:
    // The other mark in this mark's frame, at the mark's world scale.
    static engine::Vector3 MarkOffset(const engine::Transform* from, const engine::Transform* to);
};

} // namespace Kardel
