/*
 * Keeps a polyline's points, converts them to world space on request and boxes them, and also
 * registers Light's fields. bounds() works from WorldPositions(), so the box follows the transform
 * just as the points do. Nothing is cached here: each call reads the current points.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"

namespace engine {

VQ_DEFINE_TYPE(LineRenderer)
VQ_DEFINE_TYPE(Light)

// Scene files light their rooms.
void Light::Register(TypeInfo& type) {
    // The names stand in LightType's own order: Spot 0, Directional 1, Point 2.
    type.EnumField("type", &Light::type, {"Spot", "Directional", "Point"});
    type.Field("color", &Light::color);
    type.Field("intensity", &Light::intensity);
    type.Field("range", &Light::range);
    type.Field("spotAngle", &Light::spotAngle);
    type.EnumField("shadows", &Light::shadows, {"None", "Hard", "Soft"});
    type.Field("shadowStrength", &Light::shadowStrength);
}

// A negative count becomes 0; cast straight to size_t it would ask for a huge array.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(count < 0 ? 0 : count)); }

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero;
    return positions_[static_cast<size_t>(index)];
}

bool LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " out of range (" +
                        std::to_string(positionCount()) + " points)");
        return false;
    }
    positions_[static_cast<size_t>(index)] = position;
    return true;
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace || !transform()) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    for (const Vector3& p : positions_) out.push_back(transform()->TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    auto pts = WorldPositions();
    if (pts.empty()) return Bounds(transform() ? transform()->position() : Vector3::zero, Vector3::zero);
    // Starting from the first point keeps the origin out of the box.
    Bounds b(pts[0], Vector3::zero);
    for (const Vector3& p : pts) b.Encapsulate(p);
    // The wider end counts: widths 0.2 and 0.5 with multiplier 2 give 1.0.
    float w = std::max(startWidth, endWidth) * widthMultiplier;
    b.Expand(w);
    return b;
}

} // namespace engine
