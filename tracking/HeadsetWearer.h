#pragma once
// A headset worn by the avatar on this object: the avatar's scene data for an
// XR device, for an avatar that started before it was added (the development
// stage's). On waking it switches the head's engine-XR sensor on, sets the
// headset tracker's hand tracking and device type (what the headset runtime
// reports of the wearer once it runs, else the fields below), and starts the
// engine-XR and headset trackers and the head's and hands' sensors again, as
// the avatar's own start would have with that scene data. The headset tracker
// only runs on the headset's own device; on others the engine-XR head leads.
#include "engine/core/Behaviour.h"
#include "tracking/oculus/OculusHumanoidTracker.h"

namespace Kardel::Humanoid {

class HeadsetWearer : public engine::Behaviour {
    VQ_TYPE(HeadsetWearer, engine::Behaviour)

public:
    static constexpr const char* typeName = "HeadsetWearer";

    // Controllers in hand rather than tracked hands, unless the runtime says otherwise.
    bool handTracking = false;
    OculusHumanoidTracker::AndroidDeviceType androidDeviceType = OculusHumanoidTracker::AndroidDeviceType::OculusQuest;

    void Awake() override;
};

} // namespace Kardel::Humanoid
