/*
 * Computes UI rectangles from anchors, pivot and size, and writes the resulting position into the
 * Transform's local x and y. Setters store their value and call Apply, which places this object
 * and then recurses into its children. Sizes are not cached: rect() asks the parent for its own
 * rect, and so on up the chain. The utility functions turn screen points into world and local
 * points by meeting a ray with the rectangle's plane.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

VQ_DEFINE_TYPE(RectTransform)

// Scene files lay out their rectangles by these.
void RectTransform::Register(TypeInfo& type) {
    type.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    anchorMin_ = v;
    Apply();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    anchorMax_ = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    anchoredPosition_ = v;
    Apply();
}
Vector3 RectTransform::anchoredPosition3D() const {
    // Only x and y are stored here; z lives in the Transform and reads as 0 without one.
    return {anchoredPosition_.x, anchoredPosition_.y, transform() ? transform()->localPosition().z : 0.0f};
}
void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    anchoredPosition_ = {v.x, v.y};
    // Apply carries over whatever z the Transform holds, so the new z is written here, while x and
    // y are left for Apply to work out.
    if (Transform* t = transform()) {
        Vector3 p = t->localPosition();
        t->SetLocalPosition({p.x, p.y, v.z});
    }
    Apply();
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    sizeDelta_ = v;
    Apply();
}
void RectTransform::SetPivot(const Vector2& v) {
    pivot_ = v;
    Apply();
}

// With sizeDelta (100, 40), a centred pivot and position (10, 0), offsetMin is (-40, -20) and
// offsetMax is (60, 20).
Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}
// Moves the lower-left corner and keeps the upper-right one. With width 100, pivot 0.5 and
// position 0, moving the left offset from -50 to -30 gives width 80 and position 10, so the right
// offset stays 10 + 40 = 50.
void RectTransform::SetOffsetMin(const Vector2& v) {
    Vector2 offset = v - offsetMin();
    sizeDelta_ = sizeDelta_ - offset;
    anchoredPosition_ = anchoredPosition_ + Vector2::Scale(offset, Vector2::one - pivot_);
    Apply();
}
// The mirror case: shifting the position by the pivot's share of the growth keeps offsetMin where
// it was.
void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ = sizeDelta_ + offset;
    anchoredPosition_ = anchoredPosition_ + Vector2::Scale(offset, pivot_);
    Apply();
}

// Zero when there is no parent rectangle; the anchors' span then adds nothing and the size is
// sizeDelta alone.
Vector2 RectTransform::ParentSize() const {
    Transform* t = transform();
    if (!t || !t->parent()) return Vector2::zero;
    if (auto* parent = t->parent()->gameObject()->GetComponent<RectTransform>()) return parent->size();
    return Vector2::zero;
}

Rect RectTransform::rect() const {
    // A root screen-space canvas covers the screen.
    if (auto* canvas = GetComponent<Canvas>();
        canvas && canvas->isRootCanvas() && canvas->renderMode != RenderMode::WorldSpace) {
        // Pixels become canvas units: a 1920 pixel screen at scale factor 2 is 960 units wide.
        // Anchors and sizeDelta play no part here.
        Vector2 s(static_cast<float>(Screen::width()) / canvas->scaleFactor,
                  static_cast<float>(Screen::height()) / canvas->scaleFactor);
        return Rect(-Vector2::Scale(s, pivot_), s);
    }
    // A 400 wide parent with anchors at 0.25 and 0.75 and a sizeDelta of 20 gives 200 + 20 = 220.
    // With the pivot at 0.5 the rectangle starts at x = -110.
    Vector2 s = Vector2::Scale(ParentSize(), anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(-Vector2::Scale(s, pivot_), s);
}

// Solves the size formula of rect() for sizeDelta: for size 250 in a 400 wide parent with half of
// it spanned, sizeDelta becomes 50. An axis other than 0 counts as vertical.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 parent = ParentSize();
    if (axis == 0)
        sizeDelta_.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
    Apply();
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    if (Transform* t = transform())
        for (int i = 0; i < 4; ++i) corners[i] = t->TransformPoint(corners[i]);
}

void RectTransform::Apply() {
    Transform* t = transform();
    if (!t) return;
    // Without a parent rectangle the local position is left alone, but the children below are
    // still placed.
    if (t->parent()) {
        if (auto* parent = t->parent()->gameObject()->GetComponent<RectTransform>()) {
            Rect pr = parent->rect();
            // The anchor reference point: where the pivot falls between the anchors.
            Vector2 anchorPivot = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
            // For a parent starting at -200 and 400 wide, anchors 0 and 1 with pivot 0.5 give the
            // fraction 0.5 and so the reference -200 + 200 = 0.
            Vector2 reference = pr.position() + Vector2::Scale(pr.size(), anchorPivot);
            Vector2 p = reference + anchoredPosition_;
            t->SetLocalPosition({p.x, p.y, t->localPosition().z});
        }
    }
    // Children lay themselves out from this rectangle's size and pivot, so a change here must
    // reach them. The descent stops at a child that has no RectTransform.
    for (Transform* child : t->children())
        if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) rt->Apply();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    if (!camera) return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                              const Camera* camera, Vector3& world, float* distance) {
    Transform* t = rect.transform();
    if (!t) return false;
    // With no camera the ray starts at the screen point itself, well in front of z = 0, and runs
    // straight along forward.
    Vector3 origin{screen.x, screen.y, -1000.0f}, direction = Vector3::forward;
    if (camera) {
        Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
        origin = ray.origin;
        direction = ray.direction;
    }
    Vector3 normal = t->forward();
    float denom = Vector3::Dot(direction, normal);
    // The ray runs almost parallel to the plane, and dividing by this would give a huge or
    // infinite distance.
    if (std::fabs(denom) < 1e-6f) return false;
    // Distance along the ray to the plane through the pivot; negative means the plane lies behind
    // the ray's start.
    float d = Vector3::Dot(t->position() - origin, normal) / denom;
    if (d < 0.0f) return false;
    world = origin + direction * d;
    // Metres from the camera itself (the ray starts on the near plane).
    if (distance) *distance = camera ? Vector3::Distance(camera->transform()->position(), world) : 0.0f;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                              const Camera* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    // The call above has already failed for a rectangle without a Transform, so this dereference
    // holds. The point lies on the rectangle's plane, so its local z can be dropped.
    Vector3 l = rect.transform()->InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    Rect r = rect.rect();
    // Edges count as inside on every side.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

} // namespace engine
