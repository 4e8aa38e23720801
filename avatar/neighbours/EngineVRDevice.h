#pragma once
// Which XR device the engine has loaded, as the humanoid's engine-XR layer
// detected it (None until then). Per-world state.
namespace Kardel::Humanoid {

class EngineVRDevice {
public:
    enum class XRDeviceType { None = 0, Oculus = 1, OpenVR = 2, WindowsMR = 3, Cardboard = 4 };

    static XRDeviceType xrDevice();
    static void SetXrDevice(XRDeviceType device);
};

} // namespace Kardel::Humanoid
