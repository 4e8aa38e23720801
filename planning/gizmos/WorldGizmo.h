#pragma once
// The world-axes gizmo: turned every frame against the planning camera, so the
// axes show the world's directions as that camera sees them, with its labels
// facing the interface camera without roll. The camera is the planning views'
// start camera, asked each frame since the views may switch it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class ViewManager;

class WorldGizmo : public engine::Behaviour {
    VQ_TYPE(WorldGizmo, engine::Behaviour)

public:
    // Takes the planning views' manager.
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    std::vector<engine::Ref<engine::Transform>> texts; // the axis labels
    engine::Ref<engine::Transform> uiCamera;           // the interface camera
    engine::Ref<ViewManager> viewManager;

    static void Register(engine::TypeInfo& type);
};
