#pragma once
// The root of a UI: on the screen (overlay, pixels, no camera) or in the
// world (a panel placed by its transform, hit through a camera).
#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
    VQ_TYPE(Canvas, Behaviour)

public:
    Canvas() : Behaviour(false) {}
    Canvas(const Canvas& other) = default;
    static void Register(TypeInfo& type);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera that sees this canvas; the main camera when unset.
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
    int sortingLayerID = 0;
    float scaleFactor = 1.0f;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Null for an overlay.
    Camera* eventCamera() const;
    // A root overlay canvas follows the screen: centred on it, world units = pixels.
    void UpdateScreenPlacement();

    void Awake() override { UpdateScreenPlacement(); }
    void RemapReferences(const ObjectRemap& remap) override { remap(worldCamera); }
};

} // namespace engine
