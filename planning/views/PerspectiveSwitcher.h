#pragma once
// Switches the camera on its object between a perspective and an orthographic
// projection (the 2D views) by blending the explicit projection matrix.
// Requests made before the next frame are one switch.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Matrix4x4.h"

class MatrixBlender;

class PerspectiveSwitcher : public engine::Behaviour {
    VQ_TYPE(PerspectiveSwitcher, engine::Behaviour)

public:
    static constexpr float kBlendSeconds = 0.2f;

    void Start() override;
    void Update() override;

    void StartSwitch() { mDoSwitch = true; }
    // size: the orthographic half-height in metres.
    void UpdateOrthographicMatrix(float size);
    bool IsOrtho() const { return orthoOn; }
    bool SwitchPending() const { return mDoSwitch; }

    engine::Matrix4x4 ortho, perspective;
    float fov = 60.0f; // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    float orthographicSize = 50.0f;
    float aspect = 0.0f;
    engine::Ref<MatrixBlender> blender;
    bool orthoOn = false;

    static void Register(engine::TypeInfo& type);

private:
    engine::Matrix4x4 OrthoMatrix() const;
    bool mDoSwitch = false;
};
