/*
 * Looks the local avatar and voice manager up through NeighbourServices at every call, so no
 * pointer is kept here between calls. The accessors pass a missing object on as null, while Notify
 * and PlaceRightHand then do nothing.
 */
#include "venue/ui/HudAvatar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {
const engine::Vector3 kHandRestPosition{0.2632f, 1.0f, -0.11f};
const engine::Vector3 kHandRestEuler{-25.0f, 0.003f, -90.0f};
} // namespace

IIxoHumanoidManger* HudAvatar::Avatar() { return NeighbourServices::LocalAvatar(); }

IHumanoidBehaviours* HudAvatar::Behaviours() {
    IIxoHumanoidManger* avatar = Avatar();
    return avatar ? avatar->humanoidBehaviours() : nullptr;
}

IHumanoidGestures* HudAvatar::Gestures() {
    IIxoHumanoidManger* avatar = Avatar();
    return avatar ? avatar->humanoidGestures() : nullptr;
}

IHumanoidMovement* HudAvatar::Movement() { return NeighbourServices::LocalMovement(); }

IVoiceRecorder* HudAvatar::Recorder() {
    IVoiceManager* voice = NeighbourServices::Find<IVoiceManager>();
    return voice ? voice->recorder() : nullptr;
}

void HudAvatar::Notify(const std::string& text) {
    if (IIxoHumanoidManger* avatar = Avatar()) avatar->SetFpcNotification(text);
}

void HudAvatar::PlaceRightHand() {
    IIxoHumanoidManger* avatar = Avatar();
    engine::Transform* hand = avatar ? avatar->rightHandTarget() : nullptr;
    if (!hand) return;
    // Both values are local, so they hold relative to the hand's parent wherever that stands.
    hand->SetLocalPosition(kHandRestPosition);
    hand->SetLocalEulerAngles(kHandRestEuler);
    // Only the first component that implements IHandTarget counts; the loop ends there even when
    // it has no mixer.
    for (const auto& c : hand->gameObject()->components())
        if (auto* target = dynamic_cast<IHandTarget*>(c.get())) {
            if (IPoseMixer* mixer = target->poseMixer()) mixer->SetPoseValue(1, 1.0f);
            break;
        }
}
