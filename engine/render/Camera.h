#pragma once
// A view into the scene. View space looks down -z (GL style) and the
// projection maps depth to [-1, 1]; screen points are in pixels with the
// origin at the bottom left, and their z is the distance in metres along the
// camera's forward axis.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
    VQ_TYPE(Camera, Behaviour)

public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera() : Behaviour(false) {}
    Camera(const Camera& other) = default;

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height, metres
    float depth = 0.0f;            // lower draws first
    int cullingMask = ~0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport, normalised
    std::shared_ptr<RenderTexture> targetTexture;

    // The target texture's size, or the screen's, times the viewport rect.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    void SetAspect(float value) { aspect_ = value; }
    void ResetAspect() { aspect_ = 0.0f; }

    // From the fields unless an explicit matrix was set.
    Matrix4x4 projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m);
    void ResetProjectionMatrix() { customProjection_ = false; }
    bool hasCustomProjection() const { return customProjection_; }
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Draws the view into the target texture (or the renderer's screen
    // buffer), then calls OnPostRender on this object's behaviours.
    bool Render();

    // The camera named by SetMain while it is enabled on an active object;
    // otherwise the first enabled camera on an active object tagged "MainCamera".
    static Camera* main();
    // Whose eyes the scene is seen through (the window, clicks on objects):
    // null gives the choice back to the tags. Kept per world, as a reference
    // that reads null once the camera is gone.
    static void SetMain(Camera* camera);
    // Enabled cameras on active objects, in search order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
    // The camera being rendered (during Render and its after-render callbacks).
    static Camera* current();

    void OnEnable() override;

private:
    friend class OffscreenRenderer;
    float aspect_ = 0.0f;
    bool customProjection_ = false;
    Matrix4x4 projection_ = Matrix4x4::identity;
};

} // namespace engine
