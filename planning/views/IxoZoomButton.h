#pragma once
// A zoom button: a press zooms the planning camera by zoomValue; the ground
// and cab views also take -25 and 25 as a nudge.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class VoskCamera;

class IxoZoomButton : public engine::Behaviour {
    VQ_TYPE(IxoZoomButton, engine::Behaviour)

public:
    void Start() override;
    void OnButtonDown();

    float zoomValue = 0.0f; // set in the scene
    engine::Ref<VoskCamera> mCamera;

    static void Register(engine::TypeInfo& type);
};
