/*
 * Aims the object at a point one camera-forward step from its own position, so it turns parallel
 * to the view, not toward the eye.
 */
#include "venue/ui/FaceCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

VQ_DEFINE_TYPE(FaceCamera)

void FaceCamera::Face() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Transform* eye = camera->transform();
    transform()->LookAt(transform()->position() + eye->forward(), eye->up());
}
