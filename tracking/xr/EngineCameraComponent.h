#pragma once
// The camera of a hand-placed engine-XR tracking space: the object "Camera"
// under "Engine". The engine moves it; it reports nothing of its own.
#include <memory>

#include "avatar/neighbours/SensorComponent.h"

namespace engine {
class Camera;
class Material;
} // namespace engine

namespace Kardel::Tracking {

class EngineTrackerComponent;

class EngineCameraComponent : public SensorComponent {
    VQ_TYPE(EngineCameraComponent, SensorComponent)

public:
    static constexpr const char* objectName = "Camera";

    engine::Ref<EngineTrackerComponent> tracker;
    engine::Ref<engine::Camera> camera;
    std::shared_ptr<engine::Material> fadeMaterial; // never set

    // The child "Camera" of the tracker object (made at zero local pose) and
    // its component; its camera is the one there, or a new one (near clip
    // 0.05) with an audio listener.
    static EngineCameraComponent* Get(EngineTrackerComponent* tracker);

    void Show(bool showModel) { (void)showModel; }
    void InitFader() {}
};

} // namespace Kardel::Tracking
