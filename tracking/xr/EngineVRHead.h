#pragma once
// The head target's engine-XR sensor. It owns the avatar's first-person
// camera ("First Person Camera", tagged "MainCamera"), the camera's screen
// fader and the tracking root "EngineVR root", and couples camera and head:
// with an XR device (the phone viewer included) the camera leads the head and
// fills in what no headset tracks; before any detection the camera follows
// the head.
// The camera's screen fader is a ScreenFader: its direct child "Fader".
#include "avatar/neighbours/Sensor.h"

namespace engine {
class Camera;
}

namespace Kardel::Humanoid {

class EngineVRHead : public HeadSensor {
public:
    static constexpr const char* cameraName = "First Person Camera";

    EngineVRHead() { enabled = false; }

    engine::Ref<engine::Transform> engineVRroot;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<engine::Camera> camera;

    std::string name() const override { return cameraName; }
    void Update() override;
    using HeadSensor::Start;
    void Start(HumanoidControl* humanoid, engine::Transform* targetTransform) override;
    void UpdateTargetTransform() override;

    // The first-person camera while the head's engine sensor is on; otherwise
    // the camera is removed and the answer is none.
    static engine::Camera* CheckCamera(HeadTarget* headTarget);
    // The camera among the head's children, made at the eyes when missing;
    // with the head's collisionFader it gets the fader, else loses it.
    static engine::Camera* AddCamera(HeadTarget* headTarget);
    static void RemoveCamera(HeadTarget* headTarget);
    // A camera at zero local position under the transform, turned to its
    // yaw, always with the fader.
    static engine::Camera* AddCamera(engine::Transform* targetTransform);
    static void RemoveCamera(engine::Transform* targetTransform);
    static void AddScreenFader(engine::Camera* camera);
    static void RemoveScreenFader(engine::Transform* cameraTransform);
    // The tracking root under the avatar's "Real World", found or made.
    static engine::Transform* GetRoot(HumanoidControl* humanoid);
    static engine::Camera* GetCamera(HeadTarget* headTarget);

    engine::Transform* GetCameraTransform() const { return cameraTransform.get(); }
    void CheckCameraLocation();
    // The camera under the tracking root, which takes the head's rotation.
    void DetachCamera();

private:
    // Without a device: the camera takes the head's tracked pose.
    void UpdateCamera();
    // Moves the tracking root so that the tracked camera sits at the head's eyes.
    void AdjustTrackingRoot();
    engine::Transform* HeadTransform() const;
};

} // namespace Kardel::Humanoid
