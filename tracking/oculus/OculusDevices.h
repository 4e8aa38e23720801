#pragma once
// Installs the headset layer's tracker, head and hand sensors into the avatar's
// factories, keeping whatever else is installed, and registers the
// HeadsetWearer by name.
namespace Kardel::Humanoid {

class OculusDevices {
public:
    static void Install();
};

} // namespace Kardel::Humanoid
