#pragma once
// The avatar's tracker of whatever XR device the engine runs (the phone
// viewer included): it shares the tracking space of the avatar's current
// engine tracker and detects the device at start; the engine moves the
// camera itself, so it does nothing per frame.
#include "avatar/neighbours/Tracker.h"
#include "core/services/AvatarServices.h"

namespace Kardel::Humanoid {

class EngineVRTracker : public HumanoidTracker, public IEngineVRTracker {
public:
    void UpdateTracker() override {}
    void Calibrate() override {}
    using HumanoidTracker::StartTracker;
    void StartTracker(HumanoidControl* humanoid) override;
};

} // namespace Kardel::Humanoid
