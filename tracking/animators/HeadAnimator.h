#pragma once
// Places the neck from the head when nothing trusts the neck, so that a head
// pose from a headset, a phone or a received pose also places the neck.
#include "avatar/neighbours/Sensor.h"

namespace Kardel::Humanoid {

class HeadAnimator : public HeadSensor {
public:
    bool headAnimation = true;

    // Acts while the neck's rotation confidence is 0.25 or less; changes no
    // confidence and leaves the status alone.
    void Update() override;
    // The neck takes the head target's rotation one neck-bone length below it
    // along the head's up; the head target keeps its pose.
    static void UpdateNeckTargetFromHead(HeadTarget* headTarget);
};

} // namespace Kardel::Humanoid
