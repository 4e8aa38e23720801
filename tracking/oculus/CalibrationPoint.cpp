/*
 * Aligns the tracking space with two marks in the scene once the tracked controllers are held in
 * the same arrangement as the marks. Each frame it finds the controllers, draws a guide line from
 * each, and tests whether each controller is where the other predicts it. When both tests pass it
 * turns the tracking space, then shifts it, and deactivates its own object until StartCalibrate is
 * called.
 */
#include "tracking/oculus/CalibrationPoint.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/LineRenderer.h"

namespace Kardel {

VQ_DEFINE_TYPE(CalibrationPoint)

using engine::Quaternion;
using engine::Vector3;

void CalibrationPoint::Register(engine::TypeInfo& type) {
    type.Field("leftCalibrationPoint", &CalibrationPoint::leftCalibrationPoint);
    type.Field("rightCalibrationPoint", &CalibrationPoint::rightCalibrationPoint);
    type.Field("positionMargin", &CalibrationPoint::positionMargin);
    type.Field("rotationMargin", &CalibrationPoint::rotationMargin);
    type.Field("leftController", &CalibrationPoint::leftController);
    type.Field("rightController", &CalibrationPoint::rightController);
}

void CalibrationPoint::Awake() { humanoid = gameObject()->GetComponentInParent<Humanoid::HumanoidControl>(); }

void CalibrationPoint::StartCalibrate() { gameObject()->SetActive(true); }

// Gives the offset in the axes of the first transform but in world lengths. With a scale of 2 and
// a mark 1 unit ahead, the inverse transform gives 0.5 and scaling brings it back to 1.
Vector3 CalibrationPoint::MarkOffset(const engine::Transform* from, const engine::Transform* to) {
    return Vector3::Scale(from->InverseTransformPoint(to->position()), from->lossyScale());
}

bool CalibrationPoint::DetectRightFromLeft() const {
    if (!leftCalibrationPoint || !rightCalibrationPoint || !leftController || !rightController) return false;
    // Carries the marks' offset over to the left controller, so that controller's rotation matters
    // as well as its position.
    Vector3 expected =
        leftController->TransformPoint(MarkOffset(leftCalibrationPoint.get(), rightCalibrationPoint.get()));
    return Vector3::Distance(expected, rightController->position()) < positionMargin;
}

bool CalibrationPoint::DetectLeftFromRight() const {
    if (!leftCalibrationPoint || !rightCalibrationPoint || !leftController || !rightController) return false;
    Vector3 expected =
        rightController->TransformPoint(MarkOffset(rightCalibrationPoint.get(), leftCalibrationPoint.get()));
    return Vector3::Distance(expected, leftController->position()) < positionMargin;
}

engine::LineRenderer* CalibrationPoint::AddLineRenderer(engine::GameObject* obj, const Vector3& vector) {
    if (!obj) return nullptr;
    auto* line = obj->AddComponent<engine::LineRenderer>();
    // Local space makes the line follow the controller it is attached to.
    line->useWorldSpace = false;
    line->widthMultiplier = 0.01f;
    line->SetPositions({Vector3::zero, vector});
    return line;
}

void CalibrationPoint::Update() {
    if (!humanoid || !leftCalibrationPoint || !rightCalibrationPoint) return;
    // Looked up only while unset, so a controller assigned in the scene is kept, and one that is
    // not there yet is tried again next frame.
    if (!leftController && humanoid->leftHandTarget && humanoid->leftHandTarget->oculus)
        leftController = humanoid->leftHandTarget->oculus->sensorTransform;
    if (!rightController && humanoid->rightHandTarget && humanoid->rightHandTarget->oculus)
        rightController = humanoid->rightHandTarget->oculus->sensorTransform;
    if (!leftController || !rightController) return;
    if (!leftLineRenderer)
        leftLineRenderer = AddLineRenderer(leftController->gameObject(),
                                           MarkOffset(leftCalibrationPoint.get(), rightCalibrationPoint.get()));
    if (!rightLineRenderer)
        rightLineRenderer = AddLineRenderer(rightController->gameObject(),
                                            MarkOffset(rightCalibrationPoint.get(), leftCalibrationPoint.get()));

    leftDetected = DetectLeftFromRight();
    rightDetected = DetectRightFromLeft();
    if (!leftDetected || !rightDetected) return;

    // Turns the line between the controllers onto the line between the marks; their midpoints may
    // still differ.
    Quaternion turn = Quaternion::FromToRotation(rightController->position() - leftController->position(),
                                                 rightCalibrationPoint->position() - leftCalibrationPoint->position());
    humanoid->AdjustTracking(Vector3::zero, turn);
    // The controllers moved with the tracking space.
    Vector3 shift = (leftCalibrationPoint->position() + rightCalibrationPoint->position()) * 0.5f -
                    (leftController->position() + rightController->position()) * 0.5f;
    // With the turn done, a translation is enough: midpoints at x 0.1 for the controllers and 0
    // for the marks give a shift of -0.1.
    humanoid->AdjustTracking(shift, Quaternion::identity);
    gameObject()->SetActive(false);
    // The lines sit on the controllers' objects, so deactivating this one does not hide them.
    if (leftLineRenderer) engine::Object::Destroy(leftLineRenderer.get());
    if (rightLineRenderer) engine::Object::Destroy(rightLineRenderer.get());
}

} // namespace Kardel
