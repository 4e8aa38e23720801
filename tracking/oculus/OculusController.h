#pragma once
// One hand controller of the headset as a scene component on its controller
// model: the hand node's world pose while tracked, and the controller's
// buttons decoded into tri-state values (1 pressed, 0 touched, -1 neither).
#include "avatar/neighbours/SensorComponent.h"
#include "engine/math/Vector3.h"

namespace Kardel::Tracking {

class OculusController : public SensorComponent {
    VQ_TYPE(OculusController, SensorComponent)

public:
    bool isLeft = false;
    engine::Vector3 joystick;
    float indexTrigger = 0.0f;
    float handTrigger = 0.0f;
    float buttonAX = 0.0f;
    float buttonBY = 0.0f;
    float option = 0.0f; // always 0 on the right controller
    float thumbrest = 0.0f;
    // Chooses the controller mask: Touch with, tracked remote without.
    bool positionalTracking = true;

    bool show() const { return show_; }
    // Every renderer under the object but line renderers on or off.
    void SetShow(bool shown);

    void UpdateComponent() override;
    void Vibrate(float length, float strength);

private:
    void UpdateInput();
    bool show_ = true;
};

} // namespace Kardel::Tracking
