#pragma once
// An engine-XR tracking space placed in a scene by hand: the object "Engine"
// under "Real World", with its two controllers and its camera as children.
// Nothing in the system makes one; Get finds or makes it on request.
#include <string_view>

#include "engine/core/Object.h"
#include "tracking/TrackerComponent.h"

namespace engine {
class Camera;
}

namespace Kardel::Tracking {

class EngineControllerComponent;
class EngineCameraComponent;

class EngineTrackerComponent : public TrackerComponent {
    VQ_TYPE(EngineTrackerComponent, TrackerComponent)

public:
    static constexpr const char* objectName = "Engine";

    engine::Ref<EngineControllerComponent> leftController;
    engine::Ref<EngineControllerComponent> rightController;

    // The child "Engine" of realWorld (made at zero local pose) and its component.
    static EngineTrackerComponent* Get(engine::Transform* realWorld);

    // The cached camera component, else the first one beneath, else any in the scene.
    EngineCameraComponent* engineCamera();
    EngineCameraComponent* GetCamera(const engine::Vector3& position, const engine::Quaternion& rotation);

    // The direct child of that name, made at zero local pose when missing.
    static engine::Transform* FindOrMakeChild(engine::Transform* parent, std::string_view name);

private:
    engine::Ref<EngineCameraComponent> _engineCamera;
};

} // namespace Kardel::Tracking
