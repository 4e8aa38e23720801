#pragma once
// Control of the simulated headset runtime (the stand-in "OVRPlugin" library
// built with the engine): set what the device reports, read back what was
// asked of it. Goes through the same library load as the vendor entry points,
// so both talk to one instance.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/xr/HeadsetPlugin.h"

extern "C" {
struct vqsim_Vibration {
    std::uint32_t mask;
    float frequency, amplitude;
};
}

namespace engine {

class SimulatedHeadset {
public:
    // Loads the library ("OVRPlugin", or a build of it such as
    // "OVRPluginLegacy") and resets the device; false when it cannot be loaded.
    bool Open(const char* libraryName = headset::kLibraryName);
    void Reset();

    void SetVersion(const char* version); // null: the runtime reports no version
    void SetNode(int node, bool present, bool orientationTracked, bool positionTracked,
                 const headset::PoseStatef& pose);
    void SetUserEyeHeight(float metres);
    void SetUserPresent(bool present);
    // The state of one controller (mask LTouch, RTouch, LTrackedRemote or
    // RTrackedRemote), which becomes connected; a mask reads only its own.
    void SetControllerState(std::uint32_t controller, const headset::ControllerState4& state);
    void DisconnectController(std::uint32_t controller);
    // The next GetAppShouldRecenter answers true, once.
    void RequestRecenter();
    void SetSkeleton(int type, headset::Result result, const headset::Skeleton& skeleton);
    void SetHandState(int hand, headset::Result result, const headset::HandStateInternal& state);
    // What the runtime reports of the wearer's hands (tracked hands or
    // controllers) and of the headset model.
    void SetHandTrackingEnabled(bool enabled);
    void SetSystemHeadsetType(headset::SystemHeadset headset);

    int CallCount(const char* entry) const;
    std::vector<vqsim_Vibration> Vibrations() const;
    std::uint32_t LastRecenterFlags() const;
    bool TrackingPositionEnabled() const;

private:
    template <class Fn>
    Fn* Get(const char* name) const;
    class NativeLibrary* library_ = nullptr;
};

} // namespace engine
