#pragma once
// A convex hull reading points it shares with the other colliders of one size
// on one geometry (a plan's many equal boxes), instead of a copy each. Bullet
// sees the same shape class with the same points, margin and bounds, so it
// computes the same contacts and hits; each collider keeps its own shape,
// whose user pointer names the collider.
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <memory>
#include <vector>

namespace engine::detail {

// The hull's points and its bounds as a hull on them first measured them.
struct HullPoints {
    std::vector<btVector3> points;
    btVector3 boundsMin{0, 0, 0};
    btVector3 boundsMax{0, 0, 0};
};

class SharedHullShape final : public btConvexHullShape {
public:
    // Made as a copy of a hull without points (a new hull's settings, made
    // once by the owner): Bullet's constructor would measure the bounds again.
    SharedHullShape(const btConvexHullShape& empty, std::shared_ptr<const HullPoints> hull) : btConvexHullShape(empty) {
        Share(*hull);
        setCachedLocalAabb(hull->boundsMin, hull->boundsMax);
        hull_ = std::move(hull);
    }
    ~SharedHullShape() override { m_unscaledPoints.initializeFromBuffer(nullptr, 0, 0); }
    SharedHullShape(const SharedHullShape&) = delete;
    SharedHullShape& operator=(const SharedHullShape&) = delete;

    // Measures the bounds of points as a new hull on them would (at the
    // margin a new hull has) and keeps them with the points. Bullet finds
    // each side's farthest point along the axis; for finite points that is
    // the smallest or largest coordinate itself.
    static void Measure(const btConvexHullShape& empty, HullPoints& hull) {
        const float margin = empty.getMargin();
        const auto& points = hull.points;
        const bool finite = !points.empty() && std::all_of(points.begin(), points.end(), [](const btVector3& v) {
            return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
        });
        if (finite) {
            btVector3 lo = points[0], hi = points[0];
            for (const btVector3& v : points) {
                lo.setMin(v);
                hi.setMax(v);
            }
            hull.boundsMin = btVector3(lo.x() - margin, lo.y() - margin, lo.z() - margin);
            hull.boundsMax = btVector3(hi.x() + margin, hi.y() + margin, hi.z() + margin);
            return;
        }
        SharedHullShape shape(empty);
        shape.Share(hull);
        shape.recalcLocalAabb();
        shape.getCachedLocalAabb(hull.boundsMin, hull.boundsMax);
    }

private:
    explicit SharedHullShape(const btConvexHullShape& empty) : btConvexHullShape(empty) {}
    void Share(const HullPoints& hull) {
        // Read only: nothing adds points to a collider's hull.
        auto* data = const_cast<btVector3*>(hull.points.data());
        const int n = static_cast<int>(hull.points.size());
        m_unscaledPoints.initializeFromBuffer(data, n, n);
    }

    std::shared_ptr<const HullPoints> hull_;
};

} // namespace engine::detail
