/*
 * Lets a script take the place of the pawn's tracking devices. The tracker publishes its
 * configured device and, when there is one, provides an "Engine" object as the tracking origin;
 * the camera then hangs its sensor transform from that object. The tracker has to start first,
 * because the camera attaches only when trackerTransform is already set.
 */
#include "avatar/dev/ScriptedPawnSensors.h"

#include "avatar/pawn/PawnControl.h"
#include "avatar/pawn/PawnHead.h"

namespace Kardel::Dev {

void ScriptedEngineTracker::StartTracker(engine::Transform* root) {
    if (!enabled || !root) return;
    pawn = root->gameObject()->GetComponent<Pawn::PawnControl>();
    SetXrDevice(device);
    // The device has been published by now even if no pawn was found. A trackerTransform that is
    // already set is kept, so a repeated start does not replace it.
    if (device == XRDeviceType::None || trackerTransform || !pawn) return;
    engine::Transform* realWorld = pawn->realWorld();
    engine::Transform* engineNode = realWorld->Find("Engine");
    if (!engineNode) {
        engineNode = engine::GameObject::Create("Engine")->transform();
        engineNode->SetParent(realWorld, false);
    }
    trackerTransform = engineNode;
}

void ScriptedEngineCamera::Start(engine::Transform* targetTransform) {
    Sensor::Start(targetTransform);
    auto* head = targetTransform ? targetTransform->gameObject()->GetComponent<Pawn::PawnHead>() : nullptr;
    tracker = head && head->pawn() ? head->pawn()->engineTracker.get() : nullptr;
    if (enabled && tracker && tracker->trackerTransform && sensorTransform &&
        EngineTracker::xrDevice() != EngineTracker::XRDeviceType::None)
        sensorTransform->SetParent(tracker->trackerTransform.get(), true);
}

} // namespace Kardel::Dev
