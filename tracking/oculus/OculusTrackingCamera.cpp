/*
 * Represents the headset's external cameras as scene objects. GetCount tells the tracker how many
 * to make, Create makes one, and the caller then sets subTrackerId, which selects the node that
 * IsPresent and UpdateTracker read. Node poses are local to the tracking space and become world
 * poses through trackerTransform.
 */
#include "tracking/oculus/OculusTrackingCamera.h"

#include "avatar/neighbours/Tracker.h"
#include "avatar/targets/HumanoidTarget.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "tracking/oculus/OculusDevice.h"

namespace Kardel::Humanoid {

namespace {
Tracking::Sensor::ID CameraNode(int number) {
    // Relies on the tracker ids being consecutive: number 2 gives Tracker3.
    return static_cast<Tracking::Sensor::ID>(static_cast<int>(Tracking::Sensor::ID::Tracker1) + number);
}
} // namespace

VQ_DEFINE_TYPE(OculusTrackingCamera)

OculusTrackingCamera* OculusTrackingCamera::Create(HumanoidTracker* tracker) {
    engine::GameObject* go = nullptr;
    if (engine::GameObject* original = engine::Resources::LoadOptionalTemplate(resourceName))
        go = engine::Object::Instantiate(original);
    if (!go) go = engine::GameObject::Create(resourceName);
    go->name = resourceName;
    // With false the object keeps its local pose, which then counts from the tracking space.
    if (tracker && tracker->trackerTransform) go->transform()->SetParent(tracker->trackerTransform.get(), false);
    auto* camera = go->AddComponent<OculusTrackingCamera>();
    camera->tracker = tracker;
    return camera;
}

int OculusTrackingCamera::GetCount() {
    int count = 0;
    for (int i = 0; i < 4; i++)
        if (Tracking::OculusDevice::IsPresent(CameraNode(i))) count++;
    return count;
}

bool OculusTrackingCamera::IsPresent() {
    if (subTrackerId < 0 || subTrackerId > 3) return false;
    return Tracking::OculusDevice::IsPresent(CameraNode(subTrackerId));
}

void OculusTrackingCamera::UpdateTracker(bool showRealObjects) {
    gameObject()->SetActive(showRealObjects && IsPresent());
    // An id outside 0..3 has already hidden the object above, since IsPresent is false for it; its
    // pose is left alone.
    if (!tracker || !tracker->trackerTransform || subTrackerId < 0 || subTrackerId > 3) return;
    const engine::Transform* space = tracker->trackerTransform.get();
    Tracking::Sensor::ID node = CameraNode(subTrackerId);
    engine::Vector3 local = HumanoidTarget::ToVector3(Tracking::OculusDevice::GetPosition(node));
    engine::Quaternion rotation = HumanoidTarget::ToQuaternion(Tracking::OculusDevice::GetRotation(node));
    transform()->SetPositionAndRotation(space->TransformPoint(local), space->rotation() * rotation);
}

} // namespace Kardel::Humanoid
