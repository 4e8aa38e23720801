/*
 * Runs the phone's on-screen controls: taps become calls on the avatar, room loader, voice
 * recorder and global input controller, while icons are recoloured and panels shown or hidden to
 * match. Avatar parts are fetched through HudAvatar at the moment of use and are tested for null
 * before being called. The two-tap buttons share flags and coroutine handles with the timers that
 * cancel them. Awake binds the VR buttons, Start sets the opening state, and the frame steps
 * refresh the room-dependent buttons, the talking icon and the phone-look camera.
 */
#include "venue/ui/MobileHUD.h"

#include <algorithm>
#include <cctype>

#include "core/AssetLoader.h"
#include "core/GlobalInputController.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Selectable.h"
#include "engine/xr/XRSettings.h"
#include "venue/RoomLoader.h"
#include "venue/ui/CHWorldLookAtButton.h"
#include "venue/ui/HudAvatar.h"
#include "venue/ui/MobileJoystick.h"
#include "venue/ui/PhoneLook.h"

VQ_DEFINE_TYPE(MobileHUD)

namespace {
// GestureButton lights and clears its icons with these fixed colours, not with the onColor and
// offColor fields that TurnIconOnOff uses.
const engine::Color kGestureOn{0.0f, 1.0f, 0.0f, 1.0f};
const engine::Color kGestureOff{1.0f, 1.0f, 1.0f, 1.0f};
} // namespace

// Exposes fields and methods by name, so renaming a member here also changes the string that
// others must use. CloseVR, SwitchVRView and ScanQRCode are not in the list; their buttons reach
// them through the bindings made in Awake.
void MobileHUD::Register(engine::TypeInfo& type) {
    type.Field("DebugOn", &MobileHUD::DebugOn)
        .Field("debugTextOutput1", &MobileHUD::debugTextOutput1)
        .Field("debugTextOutput2", &MobileHUD::debugTextOutput2)
        .Field("pointIMG", &MobileHUD::pointIMG)
        .Field("waveIMG", &MobileHUD::waveIMG)
        .Field("fistBumpIMG", &MobileHUD::fistBumpIMG)
        .Field("shakeHandIMG", &MobileHUD::shakeHandIMG)
        .Field("gestureIconIMG", &MobileHUD::gestureIconIMG)
        .Field("helpKeyboardIMG", &MobileHUD::helpKeyboardIMG)
        .Field("saveIMG", &MobileHUD::saveIMG)
        .Field("LeftJoystick", &MobileHUD::LeftJoystick)
        .Field("RightJoystick", &MobileHUD::RightJoystick)
        .Field("joystickIconIMG", &MobileHUD::joystickIconIMG)
        .Field("LeftPanel", &MobileHUD::LeftPanel)
        .Field("RightPanel", &MobileHUD::RightPanel)
        .Field("mapIMG", &MobileHUD::mapIMG)
        .Field("crosshairIMG", &MobileHUD::crosshairIMG)
        .Field("cameraIMG", &MobileHUD::cameraIMG)
        .Field("lookJoystickIMG", &MobileHUD::lookJoystickIMG)
        .Field("debugText", &MobileHUD::debugText)
        .Field("closeButton", &MobileHUD::closeButton)
        .Field("switchVRButton", &MobileHUD::switchVRButton)
        .Field("scanQRButton", &MobileHUD::scanQRButton)
        .Field("ReturnHomeButton", &MobileHUD::ReturnHomeButton)
        .Field("ToggleMapButton", &MobileHUD::ToggleMapButton)
        .Field("TogglePhoneLookButton", &MobileHUD::TogglePhoneLookButton)
        .Field("LookUI", &MobileHUD::LookUI)
        .Field("pushToTalkIMG", &MobileHUD::pushToTalkIMG)
        .Field("pushToTalk_IsTalkingIMG", &MobileHUD::pushToTalk_IsTalkingIMG)
        .Field("cardboardCamera", &MobileHUD::cardboardCamera)
        .Field("fpcCamera", &MobileHUD::fpcCamera)
        .List("mapNodes", &MobileHUD::mapNodes)
        .Field("onColor", &MobileHUD::onColor)
        .Field("offColor", &MobileHUD::offColor)
        .Field("debugVersionOutput", &MobileHUD::debugVersionOutput)
        .Method("Wave", &MobileHUD::Wave)
        .Method("ShakeHand", &MobileHUD::ShakeHand)
        .Method("Point", &MobileHUD::Point)
        .Method("FistBump", &MobileHUD::FistBump)
        .Method("HelpButton", &MobileHUD::HelpButton)
        .Method("ExecuteSaveButton", &MobileHUD::ExecuteSaveButton)
        .Method("ToggleGestures", &MobileHUD::ToggleGestures)
        .Method("ToggleJoysticks", &MobileHUD::ToggleJoysticks)
        .Method("ToggleLookJoystick", &MobileHUD::ToggleLookJoystick)
        .Method("ToggleCrosshair", &MobileHUD::ToggleCrosshair)
        .Method("ToggleThirdPersonCamera", &MobileHUD::ToggleThirdPersonCamera)
        .Method("ToggleMap", &MobileHUD::ToggleMap)
        .Method("TeleportHome", &MobileHUD::TeleportHome)
        .Method("ToggleCardboardView", &MobileHUD::ToggleCardboardView)
        .Method("PushToTalk", &MobileHUD::PushToTalk)
        .Method("ToggleMobileGUI", &MobileHUD::ToggleMobileGUI)
        .Method("RestoreMobileUI", &MobileHUD::RestoreMobileUI)
        .Method("HideLookUI", &MobileHUD::HideLookUI)
        .Method("ShowLookUI", &MobileHUD::ShowLookUI)
        .Method("ResetGestureIcons", &MobileHUD::ResetGestureIcons)
        .Method("ResetMapNodes", &MobileHUD::ResetMapNodes)
        .Method("BaseGesture", &MobileHUD::BaseGesture)
        .Method("ResetHandAfterXTime", &MobileHUD::ResetHandAfterXTime)
        .Method("ExecuteAfterTime", &MobileHUD::ExecuteAfterTime);
}

// activeGestureIMG is runtime state and not a registered field, yet it is remapped with the wired
// references, because GestureButton compares it by identity with this HUD's own icons.
void MobileHUD::RemapReferences(const engine::ObjectRemap& remap) {
    remap(debugTextOutput1), remap(debugTextOutput2), remap(pointIMG), remap(waveIMG), remap(fistBumpIMG);
    remap(shakeHandIMG), remap(gestureIconIMG), remap(helpKeyboardIMG), remap(saveIMG), remap(LeftJoystick);
    remap(RightJoystick), remap(joystickIconIMG), remap(LeftPanel), remap(RightPanel), remap(mapIMG);
    remap(crosshairIMG), remap(cameraIMG), remap(lookJoystickIMG), remap(debugText), remap(closeButton);
    remap(switchVRButton), remap(scanQRButton), remap(ReturnHomeButton), remap(ToggleMapButton);
    remap(TogglePhoneLookButton), remap(LookUI), remap(pushToTalkIMG), remap(pushToTalk_IsTalkingIMG);
    remap(cardboardCamera), remap(fpcCamera), remap(activeGestureIMG);
    for (auto& node : mapNodes) remap(node);
}

// Looks the loader up again whenever the cached reference is empty, so a loader that appears after
// Awake is still found. The result can be null, and callers have to test it.
RoomLoader* MobileHUD::Loader() {
    if (!_roomLoader) _roomLoader = RoomLoader::Instance();
    return _roomLoader.get();
}

void MobileHUD::Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void MobileHUD::Notify(const std::string& text) { HudAvatar::Notify(text); }

void MobileHUD::Awake() {
    _roomLoader = RoomLoader::Instance();
    // Binds a button to a member function. The listener keeps a Ref to the HUD and tests it at
    // click time, and a button that is not wired is skipped.
    auto bind = [this](engine::Button* button, void (MobileHUD::*action)()) {
        if (!button) return;
        button->onClick.AddListener([self = engine::Ref<MobileHUD>(this), action] {
            if (self) (self.get()->*action)();
        });
    };
    bind(closeButton.get(), &MobileHUD::CloseVR);
    bind(switchVRButton.get(), &MobileHUD::SwitchVRView);
    bind(scanQRButton.get(), &MobileHUD::ScanQRCode);
}

void MobileHUD::Start() {
    if (debugText) {
        if (DebugOn)
            debugText->SetText(debugVersionOutput);
        else if (engine::Transform* parent = debugText->transform()->parent())
            parent->gameObject()->SetActive(false);
    }
    // This has to come before the right stick is hidden below, since it switches the panels and
    // re-centres both sticks. It leaves the panels hidden if the phone viewer is already enabled.
    ToggleMobileGUI(false);
    TurnIconOnOff(joystickIconIMG.get(), true);
    TurnIconOnOff(lookJoystickIMG.get(), true);
    // The right stick and phone look are alternatives for turning the view, so the stick is hidden
    // while the look icon is lit.
    Show(RightJoystick.get(), false);
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    TurnIconOnOff(gestureIconIMG.get(), true);
    TurnIconOnOff(cameraIMG.get(), false);
    // Start performs one full crosshair toggle, so the field's initial value is the opposite of
    // the state the HUD opens with. Input receives the new value, while the avatar behaviours are
    // merely told to toggle.
    bCrosshairOn = !bCrosshairOn;
    GlobalInputController* input = GlobalInputController::Instance();
    if (input) input->SetIsCrosshairOn(bCrosshairOn);
    if (IHumanoidBehaviours* behaviours = HudAvatar::Behaviours()) behaviours->ToggleCrosshair();
    TurnIconOnOff(crosshairIMG.get(), bCrosshairOn);
    if (input) input->SetIsPhoneLookEnabled(bLook);
}

// ---- gestures ----

void MobileHUD::GestureButton(Gestures gesture, engine::Image* image) {
    IHumanoidGestures* gestures = HudAvatar::Gestures();
    // A second press on the lit icon cancels the gesture: wave then wave ends with no icon and the
    // default pose, while wave then point clears the wave icon and lights point. The null test is
    // needed because an unwired icon would otherwise equal an empty activeGestureIMG and count as
    // a second press.
    if (image && activeGestureIMG.get() == image) {
        UpdateIconColor(Gestures::NONE, nullptr, true);
        if (gestures) gestures->DefaultPose();
        return;
    }
    // The icon changes before the avatar is checked, so the HUD still shows the choice when there
    // is no avatar to perform it.
    UpdateIconColor(gesture, image, activeGestureIMG.get() != nullptr);
    if (!gestures) return;
    switch (gesture) {
    case Gestures::WAVE:
        gestures->Wave();
        break;
    case Gestures::SHAKE:
        gestures->HandShake();
        break;
    case Gestures::POINT:
        gestures->Point();
        break;
    case Gestures::FIST:
        gestures->FistBump();
        break;
    case Gestures::NONE:
        break;
    }
}

void MobileHUD::Wave() { GestureButton(Gestures::WAVE, waveIMG.get()); }
void MobileHUD::ShakeHand() { GestureButton(Gestures::SHAKE, shakeHandIMG.get()); }
void MobileHUD::Point() { GestureButton(Gestures::POINT, pointIMG.get()); }
void MobileHUD::FistBump() { GestureButton(Gestures::FIST, fistBumpIMG.get()); }

void MobileHUD::UpdateIconColor(Gestures gesture, engine::Image* image, bool resetActiveIcon) {
    // NONE ignores the other two arguments: it always clears the lit icon and forgets it.
    if (gesture == Gestures::NONE) {
        if (activeGestureIMG) activeGestureIMG->color = kGestureOff;
        activeGestureIMG = nullptr;
        return;
    }
    // The old icon has to be recoloured before activeGestureIMG is overwritten, or the reference
    // to it is lost and it stays green.
    if (resetActiveIcon && activeGestureIMG) activeGestureIMG->color = kGestureOff;
    activeGestureIMG = image;
    if (image) image->color = kGestureOn;
}

// Forgets the active gesture, so the next press on any of the four icons counts as a first press.
// The avatar's pose is not touched; ToggleCardboardView asks for the default pose separately.
void MobileHUD::ResetGestureIcons() {
    activeGestureIMG = nullptr;
    for (engine::Image* icon : {waveIMG.get(), shakeHandIMG.get(), pointIMG.get(), fistBumpIMG.get()})
        if (icon) icon->color = offColor;
}

void MobileHUD::ToggleGestures(bool forceOff) {
    // Forcing gives off whatever the current state; otherwise the flag flips. Hiding the icons
    // leaves the active gesture and the pose as they are.
    bGesturesOn = forceOff ? false : !bGesturesOn;
    for (engine::Image* icon : {pointIMG.get(), waveIMG.get(), fistBumpIMG.get(), shakeHandIMG.get()})
        if (icon) Show(icon->gameObject(), bGesturesOn);
    TurnIconOnOff(gestureIconIMG.get(), bGesturesOn);
}

void MobileHUD::PlaceRightHand() { HudAvatar::PlaceRightHand(); }

void MobileHUD::BaseGesture() {
    IIxoHumanoidManger* avatar = HudAvatar::Avatar();
    // If the right hand is already under manual control, nothing happens, so the hand is placed
    // just once per takeover.
    if (!avatar || avatar->bManualRightHandControl()) return;
    avatar->SetManualRightHandControl(true);
    PlaceRightHand();
}

void MobileHUD::ResetHandAfterXTime(float) {
    // Calls made during a running pause are dropped and do not extend it; ResetGestureAfterTime
    // clears the flag when it finishes.
    if (bClearingGesturePending) return;
    bClearingGesturePending = true;
    // The pause is always the same, whatever the caller asks for.
    StartCoroutine(ResetGestureAfterTime(kGestureResetTime));
}

engine::Routine MobileHUD::ResetGestureAfterTime(float time) {
    co_yield engine::WaitForSeconds(time);
    if (debugTextOutput2) debugTextOutput2->SetText("");
    bClearingGesturePending = false;
    // Clears whichever icon is lit when the pause ends, including one pressed while it was
    // running.
    UpdateIconColor(Gestures::NONE, nullptr, true);
    PlaceRightHand();
}

// Unlike ResetHandAfterXTime, this honours the caller's time and has no pending check, so
// overlapping calls each run their own timer.
void MobileHUD::ExecuteAfterTime(float time) { StartCoroutine(ExecuteAfterTimeCo(time)); }

engine::Routine MobileHUD::ExecuteAfterTimeCo(float time) {
    co_yield engine::WaitForSeconds(time);
    if (debugTextOutput1) debugTextOutput1->SetText("");
    bHelpMessagePending = false;
}

// ---- two-tap buttons ----

void MobileHUD::HelpButton() { ExecuteHelpButton(); }

// The first tap arms the button, shows the notice and starts the cancel timer. A second tap within
// kHelpWindow goes to the practice room; after that the timer has disarmed the button and the next
// tap counts as a first one again.
void MobileHUD::ExecuteHelpButton() {
    if (!bHelpButtonActive) {
        bHelpButtonActive = true;
        if (!helpButtonCo.isRunning()) helpButtonCo = StartCoroutine(CancelHelpButtonCo());
        Notify(kHelpNotice);
        return;
    }
    Notify("");
    RoomLoader* loader = Loader();
    // Already being in the practice room skips the load, but the button is still disarmed below.
    if (loader && loader->currentRoom != RoomLoader::ROOMS::PRACTICE_ROOM)
        loader->LoadNewRoom(RoomLoader::ROOMS::PRACTICE_ROOM);
    bHelpButtonActive = false;
    if (helpKeyboardIMG) Show(helpKeyboardIMG->gameObject(), false);
    // The timer must be stopped here. Left running, it would make the next first tap skip starting
    // its own timer, and would then disarm that tap before its full window had passed.
    if (helpButtonCo.isRunning()) StopCoroutine(helpButtonCo);
    helpButtonCo = {};
}

engine::Routine MobileHUD::CancelHelpButtonCo() {
    co_yield engine::WaitForSeconds(kHelpWindow);
    Notify("");
    bHelpButtonActive = false;
    // Drops the handle from inside the coroutine itself, so the next first tap finds nothing
    // running and starts a fresh window.
    helpButtonCo = {};
    if (helpKeyboardIMG) Show(helpKeyboardIMG->gameObject(), false);
}

// Works in two taps like the help button, with its own flag, timer and window, so both buttons can
// be armed at once.
void MobileHUD::ExecuteSaveButton() {
    AssetLoader* assets = AssetLoader::Instance();
    if (!bSaveButtonActive) {
        bSaveButtonActive = true;
        if (!saveButtonCo.isRunning()) saveButtonCo = StartCoroutine(CancelSaveButtonCo());
        // The notice is chosen from the setting before the change, because it announces what the
        // second tap will do: clear if images are being saved, keep if not. Without an asset
        // loader the keep notice is shown.
        Notify(assets && assets->saveImages ? kSaveClearNotice : kSaveKeepNotice);
        return;
    }
    Notify("");
    if (assets) assets->SaveOrClearImages();
    bSaveButtonActive = false;
    // saveImages is read again after SaveOrClearImages, so the icon shows the resulting state and
    // not the one the notice was based on.
    TurnIconOnOff(saveIMG.get(), assets && assets->saveImages);
    // Stopped for the same reason as the help timer: a leftover one would cut the next window
    // short.
    if (saveButtonCo.isRunning()) StopCoroutine(saveButtonCo);
    saveButtonCo = {};
}

engine::Routine MobileHUD::CancelSaveButtonCo() {
    co_yield engine::WaitForSeconds(kSaveWindow);
    Notify("");
    bSaveButtonActive = false;
    saveButtonCo = {};
}

// ---- switches ----

void MobileHUD::SetLookLabel(bool on) {
    if (!lookJoystickIMG) return;
    if (auto* label = lookJoystickIMG->GetComponentInChildren<engine::Text>(true))
        label->SetText(on ? "Phone Look On" : "Phone Look Off");
}

void MobileHUD::ToggleJoysticks() {
    bJoysticksOn = !bJoysticksOn;
    Show(LeftJoystick.get(), bJoysticksOn);
    TurnIconOnOff(joystickIconIMG.get(), bJoysticksOn);
    // The right stick needs both conditions. Turning joysticks on while phone look is active
    // brings back the left stick and the look button but keeps the right stick hidden.
    Show(RightJoystick.get(), bJoysticksOn && !bLook);
    Show(TogglePhoneLookButton.get(), bJoysticksOn);
}

void MobileHUD::ToggleLookJoystick() {
    // While the joysticks are hidden the look mode cannot change; the call below then just sends
    // the current value to the input controller again.
    if (bJoysticksOn) {
        bLook = !bLook;
        TurnIconOnOff(lookJoystickIMG.get(), bLook);
        Show(RightJoystick.get(), !bLook);
        SetLookLabel(bLook);
    }
    if (GlobalInputController* input = GlobalInputController::Instance()) input->SetIsPhoneLookEnabled(bLook);
}

void MobileHUD::ToggleCrosshair() {
    bCrosshairOn = !bCrosshairOn;
    if (GlobalInputController* input = GlobalInputController::Instance()) input->SetIsCrosshairOn(bCrosshairOn);
    if (IHumanoidBehaviours* behaviours = HudAvatar::Behaviours()) behaviours->ToggleCrosshair();
    TurnIconOnOff(crosshairIMG.get(), bCrosshairOn);
}

void MobileHUD::ToggleThirdPersonCamera(bool forceOff) {
    IHumanoidBehaviours* behaviours = HudAvatar::Behaviours();
    engine::Camera* camera = behaviours ? behaviours->thirdPersonCamera() : nullptr;
    if (forceOff) {
        bThirdPersonOn = false;
        if (camera) camera->SetEnabled(false);
    } else {
        // The new state comes from the camera itself when there is one, so a camera switched
        // elsewhere is still toggled correctly. If it is disabled while the flag says true, the
        // result is true; the flag alone would have given false.
        bThirdPersonOn = camera ? !camera->enabled() : !bThirdPersonOn;
    }
    if (behaviours) behaviours->ToggleFirstAndThirdPersonView(bThirdPersonOn);
    TurnIconOnOff(cameraIMG.get(), bThirdPersonOn);
}

void MobileHUD::ToggleMap() {
    RoomLoader* loader = Loader();
    GlobalInputController* input = GlobalInputController::Instance();
    // When the room does not allow a map or the input controller is absent, nothing flips and the
    // icon is simply repainted with the last known state.
    if (loader && loader->AllowMap() && input) {
        input->SetIsMobileMapOn(!input->IsMobileMapOn());
        // Takes the state the controller reports after the set, so the avatar's map and the icon
        // follow it and not the requested value.
        bMapOn = input->IsMobileMapOn();
        if (IHumanoidBehaviours* behaviours = HudAvatar::Behaviours()) behaviours->SetMapActive(bMapOn);
    }
    TurnIconOnOff(mapIMG.get(), bMapOn);
}

void MobileHUD::TeleportHome() {
    RoomLoader* loader = Loader();
    IHumanoidBehaviours* behaviours = HudAvatar::Behaviours();
    if (loader && loader->currentRoom == RoomLoader::ROOMS::MEETING_ROOM) {
        // The behaviours take the avatar out of its seat over the next frames, then load the lobby.
        if (behaviours) {
            // Both flags are set before TeleportOutOfSeat is called, so they are in place when it
            // starts the move.
            behaviours->SetTeleportHome(true);
            behaviours->SetInSeat(true);
        }
        Notify("");
        if (behaviours) behaviours->TeleportOutOfSeat();
    } else if (loader) {
        loader->LoadNewRoom(RoomLoader::ROOMS::LOBBY);
    }
    // Runs on both paths, and even without a loader, so walking directions that were blocked are
    // released in every case.
    if (IHumanoidMovement* movement = HudAvatar::Movement()) movement->EnableAllWakingDirections();
}

// Enters the cardboard view from a known state: no gesture, phone look on and the touch panels
// hidden. Phone look has to be on in the input controller, because LateUpdate moves the camera
// only while it is.
void MobileHUD::ToggleCardboardView() {
    if (IHumanoidGestures* gestures = HudAvatar::Gestures()) gestures->DefaultPose();
    ResetGestureIcons();
    bLook = true;
    TurnIconOnOff(lookJoystickIMG.get(), true);
    Show(RightJoystick.get(), false);
    SetLookLabel(true);
    GlobalInputController* input = GlobalInputController::Instance();
    if (input) input->SetIsPhoneLookEnabled(true);
    // True hides the panels whatever the phone viewer reports, which matters here because
    // cardboard is forced only at the end of this method.
    ToggleMobileGUI(true);
    if (IHumanoidMovement* movement = HudAvatar::Movement()) Show(movement->walkingHUDCardboard(), true);
    if (input) input->ToggleForceCardboard(true);
}

void MobileHUD::CloseVR() {
    // RestoreMobileUI is used and not ToggleMobileGUI, which would keep the panels hidden while
    // the phone viewer is still enabled. Phone look stays as the cardboard view left it.
    RestoreMobileUI();
    if (IHumanoidMovement* movement = HudAvatar::Movement()) Show(movement->walkingHUDCardboard(), false);
}

// False does not force the panels to appear: they come back only if the phone viewer is disabled.
void MobileHUD::SwitchVRView() { ToggleMobileGUI(false); }
void MobileHUD::ScanQRCode() { ToggleMobileGUI(false); }

void MobileHUD::PushToTalk() {
    IVoiceRecorder* recorder = HudAvatar::Recorder();
    // The icon's colour is the on/off state of the talk button, with no separate flag. onColor and
    // offColor must therefore differ, and recolouring this icon elsewhere would change what the
    // next tap does.
    if (pushToTalkIMG && pushToTalkIMG->color == onColor) {
        TurnIconOnOff(pushToTalkIMG.get(), false);
        if (recorder) recorder->SetTransmitEnabled(false);
        // The talking icon has to be switched off here, since Update leaves it alone once
        // transmission has stopped.
        if (pushToTalk_IsTalkingIMG) pushToTalk_IsTalkingIMG->SetEnabled(false);
        return;
    }
    TurnIconOnOff(pushToTalkIMG.get(), true);
    if (recorder) recorder->SetTransmitEnabled(true);
    // The talk notice appears for the first use in this HUD's lifetime only; later taps switch
    // transmission without it.
    if (!bHasTalked) {
        bHasTalked = true;
        StartCoroutine(TalkNotification());
    }
}

engine::Routine MobileHUD::TalkNotification() {
    Notify(kTalkNotice);
    co_yield engine::WaitForSeconds(kTalkNoticeTime);
    Notify("");
}

// ---- shown by other parts ----

void MobileHUD::RecenterSticks() {
    for (engine::GameObject* stick : {LeftJoystick.get(), RightJoystick.get()})
        if (stick)
            if (auto* joystick = stick->GetComponentInChildren<engine::Joystick>(true)) joystick->Recenter();
}

// Both panels are dereferenced without a test, so callers must check them first, as
// ToggleMobileGUI and RestoreMobileUI do.
void MobileHUD::SetPanelsAndSticks(bool shown) {
    LeftPanel->SetActive(shown);
    RightPanel->SetActive(shown);
    if (auto* driver = GetComponent<MobileJoystick>()) driver->SetEnabled(shown);
    // Re-centring happens on hiding as well as showing, so a stick held while the panels vanish
    // does not keep its deflection.
    RecenterSticks();
    engine::Debug::Log(std::string("Phone HUD ") + (shown ? "shown" : "hidden") + ", sticks re-centred");
}

void MobileHUD::ToggleMobileGUI(bool bGUIoff) {
    if (!LeftPanel || !RightPanel) return;
    // The panels show only when the viewer is disabled and bGUIoff is false. With the viewer
    // enabled, even a call with false hides them.
    SetPanelsAndSticks(!(engine::PhoneViewer::viewEnabled() || bGUIoff));
}

void MobileHUD::RestoreMobileUI() {
    if (!LeftPanel || !RightPanel) return;
    SetPanelsAndSticks(true);
}

void MobileHUD::HideLookUI() { Show(LookUI.get(), false); }
void MobileHUD::ShowLookUI() { Show(LookUI.get(), true); }

// PushToTalk reads back the colour written here, so the exact onColor value has to be stored,
// without tinting or blending.
void MobileHUD::TurnIconOnOff(engine::Image* image, bool on) {
    if (image) image->color = on ? onColor : offColor;
}

void MobileHUD::ResetMapNodes() {
    for (const auto& node : mapNodes) {
        if (!node) continue;
        // Raises the node's own reset flag and also empties the visible image at once, so no
        // partly filled ring is left on screen. Nodes without an image still get the flag.
        node->resetFill = true;
        if (node->pressedImage) node->pressedImage->SetFillAmount(0.0f);
    }
}

// ---- frame steps ----

void MobileHUD::Update() {
    IVoiceRecorder* recorder = HudAvatar::Recorder();
    // The icon follows the voice detector only during transmission; otherwise it keeps the state
    // PushToTalk gave it.
    if (recorder && recorder->transmitEnabled() && pushToTalk_IsTalkingIMG)
        pushToTalk_IsTalkingIMG->SetEnabled(recorder->voiceDetected());
}

void MobileHUD::FixedUpdate() {
    // Polls the room on every fixed step instead of waiting for a change event, so the visibility
    // set here overrides whatever other code gave these buttons.
    RoomLoader* loader = Loader();
    if (!loader) return;
    std::string room = RoomLoader::Name(loader->currentRoom);
    // Lower-casing makes the searches below ignore case, so any room name containing "Lobby"
    // counts as a lobby. The unsigned char parameter keeps tolower defined for bytes above 127.
    std::transform(room.begin(), room.end(), room.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool lobby = room.find("lobby") != std::string::npos;
    const bool entrance = room.find("entrance") != std::string::npos;
    const bool map = loader->AllowMap();
    Show(ToggleMapButton.get(), map);
    if (saveIMG) Show(saveIMG->gameObject(), lobby);
    // The home button is hidden in the lobby, which is where it leads, and at the entrance.
    Show(ReturnHomeButton.get(), !lobby && !entrance);
    // Compares with the last logged state so that a line is written only when the map button
    // changes, not on every fixed step.
    if (ToggleMapButton && mMapButtonShown != static_cast<int>(map)) {
        mMapButtonShown = map;
        engine::Debug::Log(std::string("Phone HUD: map button ") + (map ? "shown" : "hidden") + " in " +
                           RoomLoader::Name(loader->currentRoom));
    }
}

void MobileHUD::LateUpdate() {
    GlobalInputController* input = GlobalInputController::Instance();
    // Leaves the camera alone while phone look is off or an automated walk is in progress.
    if (!input || !input->IsPhoneLookEnabled() || Ixo_OvrInputUtility::isAutomatedWalking) return;
    RoomLoader* loader = Loader();
    // A missing loader does not stop the camera from following; it just counts as not being in the
    // meeting room.
    PhoneLook::Follow(cardboardCamera.get(), fpcCamera ? fpcCamera->transform() : nullptr,
                      loader && loader->currentRoom == RoomLoader::ROOMS::MEETING_ROOM);
}
