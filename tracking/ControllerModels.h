#pragma once
// The hand-controller model resources the device layers instance by name
// ("Left Quest Controller", "Vive Controller", …): a small grey grip without
// collider, so that a model never pushes what the hand touches.
namespace Kardel::Tracking {

class ControllerModels {
public:
    // Registers every model's template once per world.
    static void Register();
};

} // namespace Kardel::Tracking
