#include "tracking/oculus/OculusHumanoidTracker.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/EngineVRDevice.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HumanoidTarget.h"
#include "tracking/oculus/OculusDevice.h"
#include "tracking/oculus/OculusTrackingCamera.h"

namespace Kardel::Humanoid {

OculusHumanoidTracker::OculusHumanoidTracker() { deviceView = std::make_unique<Tracking::DeviceView>(); }

bool OculusHumanoidTracker::DeviceIsOculus() {
    return EngineVRDevice::xrDevice() == EngineVRDevice::XRDeviceType::Oculus;
}

void OculusHumanoidTracker::StartTracker(HumanoidControl* h) {
    humanoid = h;
    if (!enabled || !DeviceIsOculus()) return;
    Tracking::OculusDevice::Start();
    AddTracker(h, resourceName);
    AddTrackingCameras();
}

void OculusHumanoidTracker::AddTrackingCameras() {
    int count = OculusTrackingCamera::GetCount();
    for (int i = 0; i < count; i++) {
        OculusTrackingCamera* camera = OculusTrackingCamera::Create(this);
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
    deviceView->position = HumanoidTarget::ToVector(trackerTransform->position());
    deviceView->orientation = HumanoidTarget::ToRotation(trackerTransform->rotation());

    Tracking::OculusDevice::Update();

    bool showRealObjects = humanoid ? humanoid->showRealObjects : false;
    for (auto& subTracker : subTrackers)
        if (subTracker) subTracker->UpdateTracker(showRealObjects);

    if (Tracking::OculusDevice::GetAppShouldRecenter() && humanoid) humanoid->Calibrate();
}

void OculusHumanoidTracker::Calibrate() {
    if (!enabled || !trackerTransform) return;
    HumanoidTracker::Calibrate();
    if (DeviceIsOculus())
        Tracking::OculusDevice::RecenterTrackingOrigin(Tracking::OculusDevice::RecenterFlags::IgnoreAll);
}

void OculusHumanoidTracker::CheckTracker(HumanoidControl* h) {
    if (!humanoid) humanoid = h;
    if (!humanoid) return;
    if (enabled) {
        GetRealWorld(humanoid->transform());
    } else {
        trackerTransform = nullptr;
    }
}

HeadSensor* OculusHumanoidTracker::headSensor() {
    // The head target has no headset sensor yet.
    return nullptr;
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
    if (_sensors.empty()) _sensors = {headSensor(), leftHandSensor(), rightHandSensor()};
    return _sensors;
}

} // namespace Kardel::Humanoid
