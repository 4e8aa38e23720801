#include "planning/views/PerspectiveSwitcher.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "planning/views/MatrixBlender.h"

VQ_DEFINE_TYPE(PerspectiveSwitcher)

void PerspectiveSwitcher::Register(engine::TypeInfo& type) {
    type.Method("StartSwitch", &PerspectiveSwitcher::StartSwitch);
    type.Field("fov", &PerspectiveSwitcher::fov);
    type.Field("near", &PerspectiveSwitcher::nearPlane);
    type.Field("far", &PerspectiveSwitcher::farPlane);
    type.Field("orthographicSize", &PerspectiveSwitcher::orthographicSize);
}

engine::Matrix4x4 PerspectiveSwitcher::OrthoMatrix() const {
    return engine::Matrix4x4::Ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize,
                                    orthographicSize, nearPlane, farPlane);
}

void PerspectiveSwitcher::Start() {
    aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    ortho = OrthoMatrix();
    perspective = engine::Matrix4x4::Perspective(fov, aspect, nearPlane, farPlane);
    if (auto* camera = gameObject()->GetComponent<engine::Camera>()) camera->SetProjectionMatrix(perspective);
    orthoOn = false;
    blender = gameObject()->GetComponent<MatrixBlender>();
}

void PerspectiveSwitcher::Update() {
    if (!mDoSwitch) return;
    const bool wasOrtho = orthoOn;
    orthoOn = !orthoOn;
    if (blender) blender->BlendToMatrix(wasOrtho ? perspective : ortho, kBlendSeconds);
    mDoSwitch = false;
}

void PerspectiveSwitcher::UpdateOrthographicMatrix(float size) {
    orthographicSize = size;
    ortho = OrthoMatrix();
    if (!orthoOn) return;
    if (auto* camera = gameObject()->GetComponent<engine::Camera>()) camera->SetProjectionMatrix(ortho);
}
