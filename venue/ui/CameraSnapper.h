#pragma once
// Pins an object a fixed number of pixels from the left or right screen edge.
#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"

class CameraSnapper : public engine::Behaviour {
    VQ_TYPE(CameraSnapper, engine::Behaviour)

public:
    CameraSnapper() = default;
    CameraSnapper(const CameraSnapper& other) = default;

    engine::Ref<engine::Camera> uiCamera;
    int pixelOffset = 100;
    bool snapFromLeft = false;
    engine::Ref<engine::Transform> mTrans;

    void Start() override { mTrans = transform(); }
    void LateUpdate() override;
    void RemapReferences(const engine::ObjectRemap& remap) override { remap(uiCamera), remap(mTrans); }
    static void Register(engine::TypeInfo& type);
};
