#pragma once
// The pawn head's first-person camera sensor, "First Person Camera". The
// engine moves the camera beneath the pawn's tracking space; this sensor only
// reports whether the headset's head node tracks, and has the pawn calibrate
// the first time it does (when the pawn calibrates at start).
#include <memory>
#include <vector>

#include "avatar/neighbours/Sensor.h"
#include "engine/xr/XRNode.h"

namespace engine {
class Camera;
class Material;
} // namespace engine

namespace Kardel {

namespace Pawn {
class PawnHead;
}

class PawnEngineCamera : public EngineCamera {
public:
    static constexpr const char* cameraName = "First Person Camera";

    // Read again every frame into the same list.
    std::vector<engine::XRNodeState> nodeStates;
    std::shared_ptr<engine::Material> fadeMaterial;

    void Start(engine::Transform* targetTransform) override;
    void Update() override;
    // Unavailable unless the head node is reported; then Tracking or Present.
    virtual void UpdateStatus();

    // The camera of the head's camera sensor while that sensor is on;
    // otherwise the head's camera goes and the answer is none.
    static engine::Camera* CheckCamera(Pawn::PawnHead* cameraTarget);
    // The head's camera, made one pawn radius ahead of it when missing.
    static engine::Camera* StaticAddCamera(Pawn::PawnHead* headTarget);
    engine::Transform* AddCamera();
    // A camera under the transform at its origin, turned to its yaw.
    static engine::Camera* AddCamera(engine::Transform* targetTransform);
    static void RemoveCamera(Pawn::PawnHead* hmdTarget);
    static void RemoveCamera(engine::Transform* targetTransform);
    void CheckCameraLocation() {}
    // A shown screen fader on the sensor object, made once.
    void InitFader();
    // The fader's alpha, clamped to 0..1, over black.
    void Fader(float f);

private:
    // The sensor object under the tracking space, keeping its world pose.
    void Detach();
};

} // namespace Kardel
