#pragma once
// A scene component that holds the pose of one tracked device part (its own
// object's world pose) with a status and confidences. It updates itself each
// frame until a sensor starts it; from then on that sensor updates it.
#include "avatar/neighbours/Tracker.h"
#include "engine/core/Behaviour.h"

namespace Kardel {

class SensorComponent : public engine::Behaviour {
    VQ_TYPE(SensorComponent, engine::Behaviour)

public:
    static void Register(engine::TypeInfo& type);

    engine::Ref<engine::Transform> trackerTransform;
    Tracker::Status status = Tracker::Status::Unavailable;
    float rotationConfidence = 0.0f;
    float positionConfidence = 0.0f;
    bool autoUpdate = true;

    // Without a tracker transform from the scene, the parent becomes it.
    void Awake() override;
    void Start() override {}
    virtual void StartComponent(engine::Transform* trackerTransform);
    // Unavailable with no confidence in the base.
    virtual void UpdateComponent();
    void Update() override;
};

} // namespace Kardel
