/*
 * Brings headset tracking up on a running avatar within a single Awake. The fields are applied
 * first, then the trackers start, then the runtime's reports replace the fields, and the sensors
 * start last, with the final settings in place.
 */
#include "tracking/HeadsetWearer.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/core/GameObject.h"
#include "tracking/oculus/OculusDevice.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(HeadsetWearer)

void HeadsetWearer::Awake() {
    auto* humanoid = gameObject()->GetComponent<HumanoidControl>();
    HeadTarget* head = humanoid ? humanoid->headTarget.get() : nullptr;
    auto* tracker = humanoid ? dynamic_cast<OculusHumanoidTracker*>(humanoid->oculus.get()) : nullptr;
    // Leaves before anything is changed if the avatar, its head, the head's engine sensor or a
    // tracker of the Oculus type is absent; the cast gives null for another type.
    if (!head || !head->engine || !tracker) return;
    head->engine->enabled = true;
    tracker->handTracking = handTracking;
    tracker->androidDeviceType = androidDeviceType;
    // The engine head first: the headset tracker starts when it is on.
    if (humanoid->engine) humanoid->engine->StartTracker(humanoid);
    tracker->StartTracker(humanoid);
    // What the runtime reports of the wearer, once it runs, stands over the defaults.
    if (std::optional<bool> tracked = Tracking::OculusDevice::HandTrackingEnabled()) tracker->handTracking = *tracked;
    if (auto headset = Tracking::OculusDevice::ReportedHeadset()) {
        using Type = OculusHumanoidTracker::AndroidDeviceType;
        // A reported headset that is neither GearVR nor Go counts as a Quest. With no report at
        // all, the field's value stands.
        tracker->androidDeviceType = *headset == engine::headset::HeadsetGearVR ? Type::GearVR
                                     : *headset == engine::headset::HeadsetGo   ? Type::OculusGo
                                                                                : Type::OculusQuest;
    }
    head->engine->Start(humanoid, head->transform());
    if (head->oculus) head->oculus->Start(humanoid, head->transform());
    for (HandTarget* hand : {humanoid->leftHandTarget.get(), humanoid->rightHandTarget.get()})
        if (hand && hand->oculus) hand->oculus->Start(humanoid, hand->transform());
}

} // namespace Kardel::Humanoid
