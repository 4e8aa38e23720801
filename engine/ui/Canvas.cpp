/*
 * Finds the outermost canvas and the camera its pointer tests use, and pins a root overlay canvas
 * to the screen. UpdateScreenPlacement asks isRootCanvas first, so a nested canvas keeps the
 * transform it has.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

VQ_DEFINE_TYPE(Canvas)

void Canvas::Register(TypeInfo& type) {
    type.Requires<RectTransform>();
    type.EnumField("renderMode", &Canvas::renderMode, {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"});
    type.Field("sortingOrder", &Canvas::sortingOrder);
    type.Field("scaleFactor", &Canvas::scaleFactor);
}

bool Canvas::isRootCanvas() const {
    Transform* t = transform();
    return !t || !t->parent() || !t->parent()->gameObject()->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Keeps climbing after a match, so the topmost canvas wins.
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

Camera* Canvas::eventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = worldCamera.get()) return c;
    return Camera::main();
}

void Canvas::UpdateScreenPlacement() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    Transform* t = transform();
    if (!t) return;
    auto* rt = GetComponent<RectTransform>();
    Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
    // With pivot (0.5, 0.5) on an 800 x 600 screen this is (400, 300, 0).
    Vector3 at(Screen::width() * pivot.x, Screen::height() * pivot.y, 0.0f);
    // Compared before the setters run, since afterwards nothing would differ and Apply would be
    // skipped.
    bool moved = t->position() != at || t->localScale() != Vector3::one * scaleFactor;
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        t->SetPosition(at);
        t->SetRotation(Quaternion::identity);
        t->SetLocalScale(Vector3::one * scaleFactor);
    }
    if (moved && rt) rt->Apply();
}

} // namespace engine
