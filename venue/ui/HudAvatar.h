#pragma once
// What the phone HUD reaches of the local attendee: the avatar's services,
// its notification line, its voice recorder and the right hand's rest pose
// for phone gestures. Each returns null while the avatar is not there.
#include <string>

#include "core/services/NeighbourServices.h"

struct HudAvatar {
    static IIxoHumanoidManger* Avatar();
    static IHumanoidBehaviours* Behaviours();
    static IHumanoidGestures* Gestures();
    static IHumanoidMovement* Movement();
    static IVoiceRecorder* Recorder();
    static void Notify(const std::string& text);
    // Puts the right hand beside the phone view with its gesture pose blended in.
    static void PlaceRightHand();
};
