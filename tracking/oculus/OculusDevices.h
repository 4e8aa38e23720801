#pragma once
// Installs the headset layer's tracker and head sensor into the avatar's
// factories, keeping whatever else is installed.
namespace Kardel::Humanoid {

class OculusDevices {
public:
    static void Install();
};

} // namespace Kardel::Humanoid
