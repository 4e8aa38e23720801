#pragma once
// The UI rectangle of an object, laid out in its parent's rectangle. It sits
// beside the object's Transform and drives its local x and y: the anchors are
// fractions of the parent rectangle, the anchored position is the pivot's
// offset from the anchor reference point, and sizeDelta is what the size adds
// to the anchors' span. Units are the canvas's: pixels on a screen canvas,
// the canvas's own units (scaled by its transform) in the world.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;

class RectTransform : public Component {
    VQ_TYPE(RectTransform, Component)

public:
    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;
    static void Register(TypeInfo& type);

    const Vector2& anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v);
    const Vector2& anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v);
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v);
    const Vector2& pivot() const { return pivot_; }
    void SetPivot(const Vector2& v);
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& v);

    // In local space, relative to the pivot.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // 0 horizontal, 1 vertical: sizeDelta so that the size becomes `size`.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Bottom left, top left, top right, bottom right, in world space.
    void GetWorldCorners(Vector3 corners[4]) const;
    void GetLocalCorners(Vector3 corners[4]) const;

    // Places the object in its parent rectangle, then its children in it.
    void Apply();
    void Awake() override { Apply(); }

private:
    Vector2 ParentSize() const;
    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, anchoredPosition_, sizeDelta_{100.0f, 100.0f},
        pivot_{0.5f, 0.5f};
};

// Screen and rectangle conversions. A null camera means a screen-space overlay,
// where world x and y are screen pixels.
class RectTransformUtility {
public:
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
    // The point on the rectangle's plane under the screen point; false when the
    // plane is edge-on or behind the camera.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                   const Camera* camera, Vector3& world, float* distance = nullptr);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                   const Camera* camera, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen, const Camera* camera);
};

} // namespace engine
