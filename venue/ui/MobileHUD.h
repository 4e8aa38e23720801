#pragma once
// The phone HUD laid over the first-person view in landscape: side panels
// with the walking and looking sticks (driven by MobileJoystick on the same
// object), gesture, map, crosshair, camera, push-to-talk, help, save, home and
// phone-viewer buttons, and the phone's orientation turning the avatar. It
// owns no avatar logic: it flips the shared input flags and calls the local
// attendee's avatar services. Found by the object name "MobileHUD".
#include <string>
#include <vector>

#include "core/services/PlanningVenueServices.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class CHWorldLookAtButton;
class RoomLoader;

class MobileHUD : public engine::Behaviour, public IMobileHUD {
    VQ_TYPE(MobileHUD, engine::Behaviour)

public:
    enum class Gestures { NONE = 0, WAVE = 1, SHAKE = 2, POINT = 3, FIST = 4 };

    static constexpr float kHelpWindow = 10.0f;
    static constexpr float kSaveWindow = 5.0f;
    static constexpr float kTalkNoticeTime = 10.0f;
    static constexpr float kGestureResetTime = 5.0f;
    static constexpr const char* kHelpNotice = "Tapping Help again will send you to the practice room";
    static constexpr const char* kSaveClearNotice = "Tapping Save again will delete the loaded Expo Hall";
    static constexpr const char* kSaveKeepNotice = "Tapping Save again will always save the loaded Expo Hall";
    static constexpr const char* kTalkNotice =
        "Reminder: Please make sure speaker volume is lowered while mic is active!";

    MobileHUD() = default;
    MobileHUD(const MobileHUD& other) = default;

    // Scene references.
    bool DebugOn = false;
    engine::Ref<engine::Text> debugTextOutput1, debugTextOutput2;
    engine::Ref<engine::Image> pointIMG, waveIMG, fistBumpIMG, shakeHandIMG;
    engine::Ref<engine::Image> gestureIconIMG, helpKeyboardIMG, saveIMG;
    engine::Ref<engine::GameObject> LeftJoystick, RightJoystick;
    engine::Ref<engine::Image> joystickIconIMG;
    engine::Ref<engine::GameObject> LeftPanel, RightPanel;
    engine::Ref<engine::Image> mapIMG, crosshairIMG, cameraIMG, lookJoystickIMG;
    engine::Ref<engine::Text> debugText;
    engine::Ref<engine::Button> closeButton, switchVRButton, scanQRButton;
    engine::Ref<engine::GameObject> ReturnHomeButton, ToggleMapButton, TogglePhoneLookButton, LookUI;
    engine::Ref<engine::Image> pushToTalkIMG, pushToTalk_IsTalkingIMG;
    engine::Ref<engine::Transform> cardboardCamera;
    engine::Ref<engine::GameObject> fpcCamera;
    std::vector<engine::Ref<CHWorldLookAtButton>> mapNodes;

    // State.
    bool bHasTalked = false;
    engine::Ref<engine::Image> activeGestureIMG;
    bool bHelpMessagePending = false, bClearingGesturePending = false;
    bool bHelpButtonActive = false, bSaveButtonActive = false;
    engine::Coroutine helpButtonCo, saveButtonCo;
    bool bGesturesOn = true;
    bool bJoysticksOn = true;
    bool bCrosshairOn = false;
    bool bThirdPersonOn = false;
    bool bMapOn = false;
    bool bLook = true;
    engine::Color onColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color offColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string debugVersionOutput = "0.02";

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Buttons.
    void Wave();
    void ShakeHand();
    void Point();
    void FistBump();
    void HelpButton();
    void ExecuteHelpButton();
    void ExecuteSaveButton();
    void ToggleGestures(bool forceOff);
    void ToggleJoysticks();
    void ToggleLookJoystick();
    void ToggleCrosshair();
    void ToggleThirdPersonCamera(bool forceOff) override;
    void ToggleMap();
    void TeleportHome();
    void ToggleCardboardView();
    void PushToTalk();
    void CloseVR();
    void SwitchVRView();
    void ScanQRCode();

    // Called by other parts.
    void ToggleMobileGUI(bool bGUIoff) override;
    void RestoreMobileUI();
    void HideLookUI() override;
    void ShowLookUI() override;
    void TurnIconOnOff(engine::Image* image, bool on);
    void UpdateIconColor(Gestures gesture, engine::Image* image, bool resetActiveIcon);
    void ResetGestureIcons();
    void ResetMapNodes();

    // Reached by message only.
    void BaseGesture();
    void ResetHandAfterXTime(float time);
    // Clears the first debug label after `time` seconds (a message carries one value: no text to remove).
    void ExecuteAfterTime(float time);

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);

private:
    engine::Routine ExecuteAfterTimeCo(float time);
    engine::Routine ResetGestureAfterTime(float time);
    engine::Routine CancelHelpButtonCo();
    engine::Routine CancelSaveButtonCo();
    engine::Routine TalkNotification();
    void GestureButton(Gestures gesture, engine::Image* image);
    void PlaceRightHand();
    void RecenterSticks();
    void SetPanelsAndSticks(bool shown);
    void SetLookLabel(bool on);
    void Notify(const std::string& text);
    static void Show(engine::GameObject* object, bool shown);

    RoomLoader* Loader();
    engine::Ref<RoomLoader> _roomLoader;
    int mMapButtonShown = -1; // last logged state of the map button
};
