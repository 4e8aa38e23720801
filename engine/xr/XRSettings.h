#pragma once
// The engine's XR support: whether XR is on, which device is loaded, whether
// its hardware is there, the phone viewer's stereo view, and the tracked nodes.
// A device load asked for in one frame takes effect at the start of the next.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xr/XRNode.h"
#include "engine/xr/XRProvider.h"

namespace engine {

class XRSettings {
public:
    static bool enabled();
    static void SetEnabled(bool value);
    // "Oculus", "OpenVR", "WindowsMR", "cardboard", or "" for no device.
    static const std::string& loadedDeviceName();
    // Case-insensitive; "none" and "" unload. The change shows next frame.
    // False with an error log for a device name nobody supports.
    static bool LoadDeviceByName(std::string_view name);
    static std::vector<std::string> supportedDevices();
    // A device is loaded and XR is on.
    static bool isDeviceActive();

    static void SetProvider(std::shared_ptr<XRProvider> provider);
    static XRProvider* provider();
    // The start-of-frame step; the frame loop calls it through its hook.
    static void Advance();
};

class Camera;

class XRDevice {
public:
    // The loaded device's hardware is there.
    static bool isPresent();
    // While XR is on with a device loaded, every enabled camera takes the
    // centre-eye node's local pose at the start of each frame, unless its
    // tracking is switched off here.
    static void DisableAutoXRCameraTracking(const Camera* camera, bool disabled);
    static bool IsAutoXRCameraTracking(const Camera* camera);
};

// The phone viewer (cardboard): its stereo view is switched on when the
// device loads and off when another loads; the viewer's own button sets it too.
class PhoneViewer {
public:
    static bool viewEnabled();
    static void SetViewEnabled(bool value);
};

class InputTracking {
public:
    // Zero / identity when the node is not reported.
    static Vector3 GetLocalPosition(XRNode node);
    static Quaternion GetLocalRotation(XRNode node);
    static void GetNodeStates(std::vector<XRNodeState>& states);
};

} // namespace engine
