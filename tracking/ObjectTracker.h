#pragma once
// A target component for a prop that carries its own tracked device: each
// frame it follows its sensor component through a fixed offset,
//   object rotation = component rotation × sensor2ObjectRotation
//   object position = component position + object rotation × sensor2ObjectPosition.
// The component, the flag and the offsets are scene settings.
#include "avatar/neighbours/SensorComponent.h"
#include "avatar/targets/Target.h"

namespace Kardel {

class ObjectTracker : public Target {
    VQ_TYPE(ObjectTracker, Target)

public:
    static void Register(engine::TypeInfo& type);

    engine::Ref<SensorComponent> sensorComponent;
    bool physics = false; // read by nothing
    engine::Vector3 sensor2ObjectPosition;
    engine::Quaternion sensor2ObjectRotation = engine::Quaternion::identity;

    void Start() override { StartTarget(); }
    void Update() override { UpdateTarget(); }

    void StartTarget() override;
    void InitSensors() override {}
    void StartSensors() override {}
    // The component updates first (it may update itself too while it is on auto-update).
    void UpdateTarget() override;
    void StartPhysics() {}
    void ShowTrackers(bool shown) { (void)shown; }
};

} // namespace Kardel
