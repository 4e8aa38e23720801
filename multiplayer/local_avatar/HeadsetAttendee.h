#pragma once
// The local attendee in a headset: once XR has loaded its device (the frame
// after the request), the avatar on this object wears the headset (engine-XR
// head on, controllers in hand), its controllers' buttons reach the avatar's
// controller input, each hand carries a menu pointer and a teleport pointer,
// and the VR menu hangs hidden in the scene until an option button brings it
// up before the head. The local avatar tree adds it while XR is on.
#include "engine/core/Behaviour.h"

namespace Kardel::Humanoid {
class HumanoidControl;
}

class HeadsetAttendee : public engine::Behaviour {
    VQ_TYPE(HeadsetAttendee, engine::Behaviour)

public:
    static constexpr const char* kMenuName = "VRMenu";
    static constexpr const char* kMenuPointerName = "Menu Pointer";
    static constexpr const char* kTeleportPointerName = "Teleport Pointer";
    // Reach of a hand's teleport arc, metres ahead of the hand.
    static constexpr float kTeleportReach = 2.0f;
    // Reach of a hand's menu pointer, metres.
    static constexpr float kMenuReach = 2.0f;

    void Update() override;

private:
    void Wear(Kardel::Humanoid::HumanoidControl& humanoid);
};
