#pragma once
// The simpler hand-placed engine-XR tracking space: the object "EngineXR"
// under "Real World" with its headset component. Nothing in the system makes
// one; Get finds or makes it on request.
#include "avatar/neighbours/SensorComponent.h"
#include "tracking/TrackerComponent.h"

namespace engine {
class Camera;
}

namespace Kardel::Tracking {

class EngineXRHmd;

class EngineXR : public TrackerComponent {
    VQ_TYPE(EngineXR, TrackerComponent)

public:
    static constexpr const char* objectName = "EngineXR";

    // The child "EngineXR" of realWorld (made at zero local pose) and its component.
    static EngineXR* Get(engine::Transform* realWorld);

    // The cached headset, else the first one beneath, else any in the scene.
    EngineXRHmd* hmd();
    // The headset; none is logged as an error.
    EngineXRHmd* GetHmd(const engine::Vector3& position, const engine::Quaternion& rotation);

private:
    engine::Ref<EngineXRHmd> _hmd;
};

// Reports nothing: the engine moves its camera.
class EngineXRHmd : public SensorComponent {
    VQ_TYPE(EngineXRHmd, SensorComponent)

public:
    engine::Ref<TrackerComponent> tracker;
    engine::Ref<engine::Camera> camera;

    void UpdateComponent() override { SensorComponent::UpdateComponent(); }
    void Show(bool shown) { (void)shown; }
};

// Markers for a camera and a controller of that space; no behaviour of their own.
class EngineXRCamera : public SensorComponent {
    VQ_TYPE(EngineXRCamera, SensorComponent)
};

class EngineXRController : public SensorComponent {
    VQ_TYPE(EngineXRController, SensorComponent)
};

} // namespace Kardel::Tracking
