#pragma once
// Detects which XR device the engine runs, for the avatar's engine-XR layer,
// and shares it through EngineVRDevice. XR switched off counts as the phone
// viewer; names compare exactly, case included ("oculus" is the phone viewer).
#include "avatar/neighbours/EngineVRDevice.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Kardel::Humanoid {

class EngineVRDetector {
public:
    static constexpr const char* trackerName = "EngineVR root";

    static EngineVRDevice::XRDeviceType DetermineLoadedDevice();
    // Re-detects at every call: the device, its presence and the tracking root object.
    static void Start();
    static bool started();
    static bool present();
    static engine::GameObject* trackerObject();
};

} // namespace Kardel::Humanoid
