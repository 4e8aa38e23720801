#pragma once
// The local attendee in a headset: once XR has loaded its device (the frame
// after the request), the avatar on this object wears the headset (engine-XR
// head on, controllers in hand), its controllers' buttons reach the avatar's
// controller input, each hand carries a menu pointer and a teleport pointer,
// and the VR menu hangs hidden in the scene until an option button brings it
// up before the head with a gaze button, a finger button and a keyboard. Both index
// fingers get the finger tips that finger buttons recognise. The phone HUD
// is hidden. The local avatar tree adds it while XR is on.
#include "engine/core/Behaviour.h"

namespace Kardel::Humanoid {
class HumanoidControl;
}

class RelayPlayer;

class HeadsetAttendee : public engine::Behaviour {
    VQ_TYPE(HeadsetAttendee, engine::Behaviour)

public:
    static constexpr const char* kMenuName = "VRMenu";
    static constexpr const char* kMenuPointerName = "Menu Pointer";
    static constexpr const char* kTeleportPointerName = "Teleport Pointer";
    static constexpr const char* kGestureTeleporterName = "Gesture Teleporter";
    // Reach of its arc before its first use, metres ahead of the hand.
    static constexpr float kGestureTeleportReach = 3.0f;
    // Reach of a hand's teleport arc, metres ahead of the hand.
    static constexpr float kTeleportReach = 2.0f;
    // Reach of a hand's menu pointer, metres: from a meeting room's entrance
    // to its screen (17 m), so a seated wearer points at the screen's menu.
    static constexpr float kMenuReach = 20.0f;
    // Where a menu pointer's ray starts, metres ahead of the hand: from the
    // hand itself it met the hand's own colliders and pointed at nothing else.
    static constexpr float kMenuPointerAhead = 0.2f;
    // The menu's two buttons calibrate the avatar to the wearer again: one
    // gazed at for its dwell (in the menu's centre), one pressed with an index
    // finger (right of it, metres).
    static constexpr const char* kMenuAction = "Calibrate";
    static constexpr const char* kGazeButtonName = "Calibrate Button";
    static constexpr const char* kTouchButtonName = "Calibrate Touch Button";
    static constexpr float kTouchButtonX = 0.14f;
    static constexpr float kButtonWidth = 0.12f, kButtonHeight = 0.08f; // metres
    static constexpr float kDwellSeconds = 1.0f;
    // What a pointer resting on each of them shows.
    static constexpr const char* kGazeTip = "Look here for a second to fit the avatar to you again";
    static constexpr const char* kTouchTip = "Push in with a finger to fit the avatar to you again";
    static constexpr const char* kFingerTipName = "Finger Tip";
    // The keyboard hangs below the menu's buttons (metres).
    static constexpr float kKeyboardDrop = 0.28f;

    void Update() override;

private:
    void Wear(Kardel::Humanoid::HumanoidControl& humanoid);
    // The wearer's own presence carries a collider at its right hand for the
    // others' hands; the wearer's physical hands would bump into it.
    void IgnoreOwnPresence(engine::GameObject& avatar);
    // The phone's on-screen sticks and buttons have no place in a headset:
    // hidden as the headset goes on, and again should a scene bring them.
    void HidePhoneHud();
    // The controller models show while their side's tracked hand does not.
    void WireControllerVisibility(Kardel::Humanoid::HumanoidControl& humanoid);
    bool mWorn = false;
    engine::Ref<RelayPlayer> mPresence;
};
