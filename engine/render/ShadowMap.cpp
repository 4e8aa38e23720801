/*
 * Builds a depth map along a directional light and answers whether a point is lit. Begin fits an
 * orthographic view to the area and empties the map, Cast then writes the nearest depth of each
 * triangle, and Lit compares a point with the stored depth. Begin has to come first, because it
 * sizes the depth array that the other two index.
 */
#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace engine::detail {

void ShadowMap::Begin(const Vector3& direction, const Bounds& area) {
    static std::atomic<std::uint64_t> generations{0};
    generation_ = ++generations;
    madeFrom_ = 0;
    Vector3 d = direction.normalized();
    // For a light within about 8 degrees of vertical, the cross product with the up axis would
    // shrink towards zero, so forward takes its place.
    Vector3 up = std::fabs(d.y) < 0.99f ? Vector3::up : Vector3::forward;
    Vector3 right = Vector3::Cross(up, d).normalized();
    Vector3 v = Vector3::Cross(d, right);
    float lo[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                   std::numeric_limits<float>::max()};
    // Starts the box inverted, so the first corner sets both ends on each axis.
    float hi[3] = {-lo[0], -lo[1], -lo[2]};
    const Vector3 mn = area.min(), mx = area.max();
    for (int i = 0; i < 8; ++i) {
        Vector3 p((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        const float c[3] = {Vector3::Dot(p, right), Vector3::Dot(p, v), Vector3::Dot(p, d)};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
    }
    // A little room on every side, so edges on the bounds still fall inside.
    const float span = std::max({hi[0] - lo[0], hi[1] - lo[1], 0.01f}) * 1.02f;
    const float cu = (lo[0] + hi[0]) * 0.5f, cv = (lo[1] + hi[1]) * 0.5f;
    // Puts the nearest corner at depth 1 rather than 0.
    const float near = lo[2] - 1.0f;
    toMap_ = Matrix4x4::identity;
    const Vector3 rows[3] = {right / span, v / span, d};
    // Centres the area at 0.5: with cu = 10 and span = 20, a point at 10 along `right` maps to 0.5
    // and one at 0 maps to 0.
    const float offsets[3] = {0.5f - cu / span, 0.5f - cv / span, -near};
    for (int r = 0; r < 3; ++r) {
        toMap_(r, 0) = rows[r].x;
        toMap_(r, 1) = rows[r].y;
        toMap_(r, 2) = rows[r].z;
        toMap_(r, 3) = offsets[r];
    }
    const float texel = span / kSize;
    // Both margins grow with the texel: a span of 20.48 m gives 0.01 m texels, an offset of 0.015
    // and a bias of 0.025. Smaller margins let a surface shadow itself.
    normalOffset_ = texel * 1.5f;
    bias_ = texel * 1.5f + 0.01f;
    depths_.assign(static_cast<size_t>(kSize) * kSize, std::numeric_limits<float>::max());
}

void ShadowMap::Cast(const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 p[3] = {toMap_.MultiplyPoint3x4(a), toMap_.MultiplyPoint3x4(b), toMap_.MultiplyPoint3x4(c)};
    float x[3], y[3];
    for (int i = 0; i < 3; ++i) x[i] = p[i].x * kSize, y[i] = p[i].y * kSize;
    // Twice the signed area in texels. Dividing by it below makes the weights positive for either
    // winding, so triangles cast from both sides; an edge-on one would divide by zero and is
    // dropped.
    const float area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (std::fabs(area) < 1e-12f) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({x[0], x[1], x[2]}))));
    const int x1 = std::min(kSize - 1, static_cast<int>(std::ceil(std::max({x[0], x[1], x[2]}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({y[0], y[1], y[2]}))));
    const int y1 = std::min(kSize - 1, static_cast<int>(std::ceil(std::max({y[0], y[1], y[2]}))));
    for (int py = y0; py <= y1; ++py) {
        const float sy = static_cast<float>(py) + 0.5f;
        for (int px = x0; px <= x1; ++px) {
            const float sx = static_cast<float>(px) + 0.5f;
            const float w0 = ((x[1] - sx) * (y[2] - sy) - (y[1] - sy) * (x[2] - sx)) / area;
            const float w1 = ((x[2] - sx) * (y[0] - sy) - (y[2] - sy) * (x[0] - sx)) / area;
            const float w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            float& texel = depths_[static_cast<size_t>(py) * kSize + static_cast<size_t>(px)];
            // Keeping the minimum makes the order of Cast calls irrelevant.
            texel = std::min(texel, w0 * p[0].z + w1 * p[1].z + w2 * p[2].z);
        }
    }
}

float ShadowMap::Lit(const Vector3& p, const Vector3& normal) const {
    const Vector3 m = toMap_.MultiplyPoint3x4(p + normal * normalOffset_);
    const int px = static_cast<int>(std::floor(m.x * kSize)), py = static_cast<int>(std::floor(m.y * kSize));
    // Points outside the map count as lit, as do texels no triangle covered, which still hold the
    // largest float.
    if (px < 0 || py < 0 || px >= kSize || py >= kSize) return 1.0f;
    return m.z - bias_ > depths_[static_cast<size_t>(py) * kSize + static_cast<size_t>(px)] ? 0.0f : 1.0f;
}

} // namespace engine::detail
