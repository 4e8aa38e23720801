#pragma once
// Which input mode the application runs in (desktop, phone in landscape,
// phone in the stereo viewer), the switch of the engine's XR device between
// the phone viewer ("cardboard") and no device ("none"), and the interface
// flags shared by the HUD, the loading screen, walking and seats. Escape quits.
#include <string>

#include "core/IxoSingleton.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

class GlobalInputController : public IxoSingleton<GlobalInputController> {
    VQ_TYPE(GlobalInputController, IxoSingleton<GlobalInputController>)

public:
    enum class INPUT_TYPE { PC_INPUT = 0, MOBILE_VR = 1, MOBILE_LANDSCAPE = 2 };

    GlobalInputController() = default;
    GlobalInputController(const GlobalInputController& other) = default;

    void Start() override;
    void Update() override;

    void SwitchToCardboard();
    void SwitchToLandscape();
    // force: always cardboard; otherwise flips between the modes by the loaded device.
    void ToggleForceCardboard(bool force);
    void ToggleCardboardOnStart();
    std::string GetLoadedDevice();

    bool IsCardboardMode() const { return isCardboardMode; }
    void SetIsCardboardMode(bool) {} // the viewer's flag decides; see Update
    bool IsLoading() const { return isLoading; }
    void SetIsLoading(bool v) { isLoading = v; }
    bool IsMobileMapOn() const { return isMobileMapOn; }
    void SetIsMobileMapOn(bool v) { isMobileMapOn = v; }
    bool IsMapOpen() const { return isMapOpen; }
    void SetIsMapOpen(bool v) { isMapOpen = v; }
    bool IsCrosshairOn() const { return isCrosshairOn; }
    void SetIsCrosshairOn(bool v) { isCrosshairOn = v; }
    bool IsThirdPersonCameraOn() const { return isThirdPersonCameraOn; }
    void SetIsThirdPersonCameraOn(bool v) { isThirdPersonCameraOn = v; }
    bool IsJoystickInputActive() const { return isJoystickInputActive; }
    void SetIsJoystickInputActive(bool v) { isJoystickInputActive = v; }
    bool IsPhoneLookEnabled() const { return isPhoneLookEnabled; }
    void SetIsPhoneLookEnabled(bool v) { isPhoneLookEnabled = v; }
    static bool ForceCardboardMode() { return forceCardboardMode; }
    static void SetForceCardboardMode(bool) {}

    INPUT_TYPE curInputType = INPUT_TYPE::PC_INPUT;
    bool isCardboardMode = false;
    bool isLoading = false;
    bool isMobileMapOn = false;
    bool isMapOpen = false;
    bool isCrosshairOn = false;
    bool isThirdPersonCameraOn = false;
    bool isJoystickInputActive = false;
    bool isPhoneLookEnabled = false;
    engine::Ref<engine::Image> cardboardIMG;

    // Kept across reloads of the main scene within one run.
    static inline bool forceCardboardMode = false;
    static inline bool startInCardboard = false;

    static void Register(engine::TypeInfo& type);

private:
    engine::Routine LoadDevice(std::string newDevice);
};
