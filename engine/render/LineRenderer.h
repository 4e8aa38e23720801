#pragma once
// A polyline with a width, drawn facing the camera. Points are in world
// space, or in this object's space when useWorldSpace is false.
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
    VQ_TYPE(LineRenderer, Renderer)

public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& other) = default;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin; extra points are dropped.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    // Out-of-range indices are refused with a log.
    bool SetPosition(int index, const Vector3& position);
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }
    // The points in world space.
    std::vector<Vector3> WorldPositions() const;

    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f; // metres
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;
    bool generateLightingData = false;

    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }

    Bounds bounds() const override;

private:
    std::vector<Vector3> positions_{Vector3::zero, Vector3(0.0f, 0.0f, 1.0f)};
};

} // namespace engine
