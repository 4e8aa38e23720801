/*
 * Turns a camera's fields and its object's pose into matrices, carries points between world,
 * viewport and pixel space, and answers which camera is main or being rendered. A world point goes
 * through the view matrix, the projection and the pixel rect in turn; the way back unprojects
 * through the inverse projection, and the screen variants only add the pixel rect step. Render
 * leaves the drawing to OffscreenRenderer and marks this camera as current meanwhile.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/PerWorld.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Screen.h"

namespace engine {

VQ_DEFINE_TYPE(Camera)

namespace {
Camera* gCurrent = nullptr;

struct MainChoice {
    Ref<Camera> camera;
};
} // namespace

Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    // Both edges are clamped, not the size, so a rect hanging over the target loses its outer
    // part: x -0.25 and width 0.5 on an 800 pixel wide target give edges 0 and 0.25, 200 pixels.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
    // Zero, as ResetAspect leaves it, means the ratio follows the pixel rect; an empty rect gives
    // 1 instead of a division by zero.
    if (aspect_ > 0.0f) return aspect_;
    Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    // An explicit matrix wins over the fields, so changes to them have no effect here until
    // ResetProjectionMatrix.
    if (customProjection_) return projection_;
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

void Camera::SetProjectionMatrix(const Matrix4x4& m) {
    projection_ = m;
    customProjection_ = true;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The scale is fixed at one so that a scaled object does not stretch the view.
    Matrix4x4 pose = t ? Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one) : Matrix4x4::identity;
    // Our objects look along +z; view space looks along -z.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * pose.inverse();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    // Under perspective w is zero for a point level with the camera; the tiny value avoids
    // dividing by it. Points behind still get a position, but their returned z is negative.
    float w = clip.w != 0.0f ? clip.w : 1e-7f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& vp) const {
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    return {r.width != 0.0f ? (s.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    // Unproject the near and far points of this viewport position, then
    // pick the point at view depth vp.z on the line between them.
    Matrix4x4 inv = projectionMatrix().inverse();
    float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f;
    Vector3 a = inv.MultiplyPoint({nx, ny, -1.0f});
    Vector3 b = inv.MultiplyPoint({nx, ny, 1.0f});
    float dz = b.z - a.z;
    // View z is negative ahead of the camera, hence -vp.z. With planes at 0.3 and 1000, a.z is
    // -0.3 and b.z is -1000, so a distance of 0.3 gives t = 0; distances outside the planes
    // extrapolate along the same line.
    float t = dz != 0.0f ? (-vp.z - a.z) / dz : 0.0f;
    Vector3 view = a + (b - a) * t;
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& vp) const {
    Vector3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    Vector3 farPoint = ViewportToWorldPoint({vp.x, vp.y, farClipPlane});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

bool Camera::Render() {
    // Kept and put back at the end, so a Render started from an OnPostRender callback leaves the
    // outer camera current again.
    Camera* previous = gCurrent;
    gCurrent = this;
    bool ok = OffscreenRenderer::Draw(*this);
    // The callbacks run even if Draw returned false, and before EndCamera.
    if (GameObject* go = gameObject())
        for (Behaviour* b : go->GetComponents<Behaviour>())
            if (b != this && b->isActiveAndEnabled()) b->OnPostRender();
    OffscreenRenderer::EndCamera(*this);
    gCurrent = previous;
    return ok;
}

Camera* Camera::current() { return gCurrent; }

void Camera::SetMain(Camera* camera) { PerWorld<MainChoice>().camera = camera; }

Camera* Camera::main() {
    // A chosen camera that is disabled is passed over, not forgotten: it is main again once it is
    // enabled.
    if (Camera* chosen = PerWorld<MainChoice>().camera.get(); chosen && chosen->isActiveAndEnabled()) return chosen;
    Camera* found = nullptr;
    ForEachGameObject([&](GameObject* go) {
        // Returning true moves on to the next object; false ends the search at the first match.
        if (!go->CompareTag(kMainCameraTag)) return true;
        for (Camera* c : go->GetComponents<Camera>())
            if (c->enabled()) {
                found = c;
                return false;
            }
        return true;
    });
    return found;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Component* c : World::Instance().ComponentsOfKind(StaticType(), false))
        if (auto* camera = static_cast<Camera*>(c); camera->enabled()) out.push_back(camera);
    return out;
}

void Camera::OnEnable() { OffscreenRenderer::EnsureFrameHook(); }

} // namespace engine
