#pragma once
// The headset as a scene component under the "Oculus" tracking space: its
// object takes the centre node's world pose while the headset tracks and the
// user wears it. Off the head or untracked it is Present (or Unavailable),
// hidden, and positional tracking is switched off until it tracks again;
// then the tracking space moves so that the view continues where it stopped.
#include "avatar/neighbours/SensorComponent.h"
#include "avatar/tracking_data/Sensor.h"

namespace Kardel::Tracking {

class OculusHmd : public SensorComponent {
    VQ_TYPE(OculusHmd, SensorComponent)

public:
    static constexpr const char* objectName = "Oculus HMD";

    Humanoid::Tracking::Sensor::ID sensorId = Humanoid::Tracking::Sensor::ID::Head;
    bool wasTracking = true;
    engine::Vector3 lastTrackingPosition;

    // The first headset component on that object or beneath it.
    static OculusHmd* FindHmd(engine::Transform* oculusTransform);
    // The existing one, else a new "Oculus HMD" under oculusTransform at that
    // world pose; none without a transform.
    static OculusHmd* Get(engine::Transform* oculusTransform, const engine::Vector3& position,
                          const engine::Quaternion& rotation);

    void UpdateComponent() override;
    // Moves the main camera's parent so that the camera sits on the headset.
    virtual void FuseWithEngineCamera();
    virtual void ResetTrackingPosition();

private:
    void NotTracking();
};

} // namespace Kardel::Tracking
