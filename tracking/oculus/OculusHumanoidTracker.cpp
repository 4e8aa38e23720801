/*
 * Runs the headset's tracking for one avatar. StartTracker brings the device binding up, makes the
 * tracker object and adds the camera sub-trackers; UpdateTracker then refreshes the status and the
 * deviceView pose, polls the device and passes the frame on to the cameras. Start, update and
 * calibration are gated by enabled, and the device calls also need Oculus as the running XR
 * device. The sensors belong to the head and hand targets and are only looked up here.
 */
#include "tracking/oculus/OculusHumanoidTracker.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/EngineVRDevice.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HumanoidTarget.h"
#include "tracking/oculus/OculusDevice.h"
#include "tracking/oculus/OculusTracker.h"
#include "tracking/oculus/OculusTrackingCamera.h"

namespace Kardel::Humanoid {

OculusHumanoidTracker::OculusHumanoidTracker() { deviceView = std::make_unique<Tracking::DeviceView>(); }

bool OculusHumanoidTracker::DeviceIsOculus() {
    return EngineVRDevice::xrDevice() == EngineVRDevice::XRDeviceType::Oculus;
}

void OculusHumanoidTracker::StartTracker(HumanoidControl* h) {
    humanoid = h;
    // The avatar's engine-XR head switched on asks for the headset as well.
    HeadTarget* head = h ? h->headTarget.get() : nullptr;
    if (head && head->engine && head->engine->enabled && DeviceIsOculus()) enabled = true;
    if (!enabled || !DeviceIsOculus()) return;
    // The device comes first because AddTrackingCameras asks it which camera nodes are present.
    // AddTracker comes before CheckTrackerComponent, which returns at once while trackerTransform
    // is unset.
    Tracking::OculusDevice::Start();
    AddTracker(h, resourceName);
    CheckTrackerComponent();
    AddTrackingCameras();
}

void OculusHumanoidTracker::CheckTrackerComponent() {
    if (tracker || !trackerTransform) return;
    engine::GameObject* go = trackerTransform->gameObject();
    tracker = go->GetComponent<Kardel::Tracking::OculusTracker>();
    if (!tracker) tracker = go->AddComponent<Kardel::Tracking::OculusTracker>();
}

void OculusHumanoidTracker::ShowTracker(bool shown) {
    if (tracker) tracker->ShowSkeleton(shown);
}

void OculusHumanoidTracker::AddTrackingCameras() {
    int count = OculusTrackingCamera::GetCount();
    for (int i = 0; i < count; i++) {
        OculusTrackingCamera* camera = OculusTrackingCamera::Create(this);
        // The id selects the node the camera reads, so it is set before the first UpdateTracker.
        camera->subTrackerId = i;
        subTrackers.emplace_back(camera);
    }
}

void OculusHumanoidTracker::UpdateTracker() {
    if (!enabled || !trackerTransform) return;
    if (!DeviceIsOculus()) {
        status = Status::Unavailable;
        return;
    }
    status = Tracking::OculusDevice::status();
    // The tracking space can move between frames, so its pose is copied again at each update.
    deviceView->position = HumanoidTarget::ToVector(trackerTransform->position());
    deviceView->orientation = HumanoidTarget::ToRotation(trackerTransform->rotation());

    Tracking::OculusDevice::Update();

    bool showRealObjects = humanoid ? humanoid->showRealObjects : false;
    // Follows the device poll, so that the cameras read the node poses of this frame.
    for (auto& subTracker : subTrackers)
        if (subTracker) subTracker->UpdateTracker(showRealObjects);

    if (Tracking::OculusDevice::GetAppShouldRecenter() && humanoid) humanoid->Calibrate();
}

void OculusHumanoidTracker::Calibrate() {
    if (!enabled || !trackerTransform) return;
    HumanoidTracker::Calibrate();
    // The base calibration runs on any device; only the runtime's own origin depends on Oculus.
    if (DeviceIsOculus())
        Tracking::OculusDevice::RecenterTrackingOrigin(Tracking::OculusDevice::RecenterFlags::IgnoreAll);
}

void OculusHumanoidTracker::CheckTracker(HumanoidControl* h) {
    // An avatar already known is kept, even when h is another one; only StartTracker replaces it.
    if (!humanoid) humanoid = h;
    if (!humanoid) return;
    if (enabled) {
        GetRealWorld(humanoid->transform());
        if (tracker) trackerTransform = tracker->transform();
    } else {
        // Both references go together; CheckTrackerComponent fetches the component again once
        // trackerTransform is set.
        tracker = nullptr;
        trackerTransform = nullptr;
    }
}

HeadSensor* OculusHumanoidTracker::headSensor() {
    if (!humanoid || !humanoid->headTarget) return nullptr;
    return humanoid->headTarget->oculus.get();
}

ArmSensor* OculusHumanoidTracker::leftHandSensor() {
    if (!humanoid || !humanoid->leftHandTarget) return nullptr;
    return humanoid->leftHandTarget->oculus.get();
}

ArmSensor* OculusHumanoidTracker::rightHandSensor() {
    if (!humanoid || !humanoid->rightHandTarget) return nullptr;
    return humanoid->rightHandTarget->oculus.get();
}

const std::vector<EngineSensor*>& OculusHumanoidTracker::sensors() {
    // Filled on the first call in the order head, left, right, and then kept. An entry is null
    // when its target is missing.
    if (_sensors.empty()) _sensors = {headSensor(), leftHandSensor(), rightHandSensor()};
    return _sensors;
}

} // namespace Kardel::Humanoid
