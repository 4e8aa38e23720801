#pragma once
// Devices this system does not support, kept as empty shells so that scenes
// naming them still load. Nothing makes or reads them.
#include "avatar/neighbours/HandSkeleton.h"
#include "avatar/neighbours/SensorComponent.h"
#include "avatar/neighbours/Tracker.h"
#include "tracking/BodySkeleton.h"
#include "tracking/TrackerComponent.h"

namespace Kardel {

class VrtkTracker : public Humanoid::HumanoidTracker {};

class WindowsMRDevice {};

class WindowsMRControllerComponent : public SensorComponent {
    VQ_TYPE(WindowsMRControllerComponent, SensorComponent)
};

class WindowsMRHmdComponent : public SensorComponent {
    VQ_TYPE(WindowsMRHmdComponent, SensorComponent)
};

class AzureKinect : public BodySkeleton {
    VQ_TYPE(AzureKinect, BodySkeleton)
};

class OpenVRHandSkeleton : public Humanoid::HandSkeleton {
    VQ_TYPE(OpenVRHandSkeleton, Humanoid::HandSkeleton)
};

} // namespace Kardel

namespace Kardel::Tracking {

class OpenVRController : public SensorComponent {
    VQ_TYPE(OpenVRController, SensorComponent)
};

class OpenVRHmd : public SensorComponent {
    VQ_TYPE(OpenVRHmd, SensorComponent)
};

class OpenVR : public TrackerComponent {
    VQ_TYPE(OpenVR, TrackerComponent)
};

} // namespace Kardel::Tracking
