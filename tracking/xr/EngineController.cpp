/*
 * Drives a pawn hand straight from the engine's XR input. Start reaches the tracker through the
 * hand's pawn, and each Update, while enabled, writes the hand's world pose.
 */
#include "tracking/xr/EngineController.h"

#include "avatar/pawn/PawnControl.h"
#include "avatar/pawn/PawnHand.h"
#include "engine/xr/XRSettings.h"

namespace Kardel::Pawn {

using engine::Quaternion;

void EngineController::Start(engine::Transform* targetTransform) {
    Sensor::Start(targetTransform);
    PawnHand* hand = controllerTarget();
    PawnControl* pawn = hand ? hand->pawn() : nullptr;
    tracker = pawn ? pawn->engineTracker.get() : nullptr;
    // The field of this class hides the base's field of the same name, so both are set.
    Sensor::tracker = tracker;
}

void EngineController::Update() {
    if (enabled) UpdateTargetTransform();
}

void EngineController::UpdateTargetTransform() {
    PawnHand* hand = controllerTarget();
    if (!engine::XRSettings::enabled() || !hand || !tracker || !tracker->trackerTransform) return;
    engine::XRNode node = hand->side == Side::Left ? engine::XRNode::LeftHand : engine::XRNode::RightHand;
    engine::Transform* space = tracker->trackerTransform.get();
    // As the rightmost factor, the 90 degree turn is about the controller's own x axis, not the
    // tracking space's.
    hand->transform()->SetRotation(space->rotation() * engine::InputTracking::GetLocalRotation(node) *
                                   Quaternion::AngleAxis(90.0f, engine::Vector3::right));
    hand->transform()->SetPosition(space->TransformPoint(engine::InputTracking::GetLocalPosition(node)));
}

} // namespace Kardel::Pawn
