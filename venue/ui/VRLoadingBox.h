#pragma once
// The closed room of six walls with a text panel that the headset shows while loading.
#include <vector>

#include "engine/core/Behaviour.h"

class VRLoadingBox : public engine::Behaviour {
    VQ_TYPE(VRLoadingBox, engine::Behaviour)

public:
    VRLoadingBox() = default;
    VRLoadingBox(const VRLoadingBox& other) = default;

    // +z, -z, -x, +x, ceiling, floor.
    std::vector<engine::Ref<engine::GameObject>> walls;
    float scale = 20.0f;
    float ceilingHeightFactor = 4.0f;
    bool updateSize = false;
    engine::Ref<engine::GameObject> textContainer;

    void Update() override;
    // False (logged) without all six walls.
    bool Layout();

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);
};
