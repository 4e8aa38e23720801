#pragma once
// A hand controller of a hand-placed engine-XR tracking space ("Left
// Controller" or "Right Controller" under "Engine"), with a controller model
// for the loaded device. It updates itself every frame: the hand node's pose
// placed relative to the tracking space's camera.
#include <string_view>

#include "avatar/neighbours/SensorComponent.h"

namespace Kardel::Tracking {

class EngineTrackerComponent;

class EngineControllerComponent : public SensorComponent {
    VQ_TYPE(EngineControllerComponent, SensorComponent)

public:
    static constexpr const char* leftName = "Left Controller";
    static constexpr const char* rightName = "Right Controller";

    engine::Ref<EngineTrackerComponent> tracker;
    engine::Ref<engine::GameObject> model;
    bool isLeft = false;

    // None without a tracker; else that side's child of the tracker object
    // (made at zero local pose) and its component.
    static EngineControllerComponent* Get(EngineTrackerComponent* tracker, bool isLeft);

    // The model is made again.
    void Start() override;
    void UpdateComponent() override;

    // True without a model makes one; with one, every renderer under it but
    // line renderers goes on or off.
    void SetShow(bool shown);
    // The model of the loaded device: none for WindowsMR.
    void CreateModel();
    // The resource's instance, or an empty object, named resourceName
    // ("Model" when empty), at zero local pose under this object.
    void CreateModel(std::string_view resourceName);
};

} // namespace Kardel::Tracking
