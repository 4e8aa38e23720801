#pragma once
// Installs the engine-XR devices into the avatar's factories (the avatar's
// tracker, head and hand sensors and camera check; the pawn's tracker,
// camera and controllers) and the core's services (the fresh tracker the
// phone-viewer switch hands to the avatar), keeping whatever else is installed.
namespace Kardel::Humanoid {

class EngineXRDevices {
public:
    static void Install();
};

} // namespace Kardel::Humanoid
