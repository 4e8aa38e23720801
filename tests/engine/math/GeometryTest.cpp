/*
 * Checks boxes, rectangles, rays and planes against results worked out by hand. Every test builds
 * its own objects, so nothing carries over and the order of tests does not matter. Vector results
 * go through Near, which allows for rounding, while scalars are compared exactly or with a float
 * tolerance. Where a method reports through an output argument, the variable is seeded with an
 * impossible value first, so a call that leaves it unwritten fails.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "support/MathAssertions.h"

namespace engine {
namespace {

using test::Near;

TEST(BoundsTest, SizeMinMax) {
    // The second constructor argument is the full size, so {2, 4, 6} is stored as extents {1, 2,
    // 3}, and min is center minus extents, which is the origin here.
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_TRUE(Near({1, 2, 3}, b.extents));
    EXPECT_TRUE(Near({2, 4, 6}, b.size()));
    EXPECT_TRUE(Near({0, 0, 0}, b.min()));
    EXPECT_TRUE(Near({2, 4, 6}, b.max()));
    // On x the center is (-1 + 3) / 2 = 1 and the extent is (3 + 1) / 2 = 2.
    b.SetMinMax({-1, -1, -1}, {3, 1, 1});
    EXPECT_TRUE(Near({1, 0, 0}, b.center));
    EXPECT_TRUE(Near({2, 1, 1}, b.extents));
    // The amount is added to the full size, half on either side: {4, 2, 2} becomes {6, 4, 4}.
    b.Expand(2.0f);
    EXPECT_TRUE(Near({6, 4, 4}, b.size()));
}

TEST(BoundsTest, EncapsulateGrowsOnlyWhereNeeded) {
    Bounds b(Vector3::zero, {2, 2, 2});
    // Only the max x face moves, from 1 to 3. The min corner stays, so the center must shift along
    // with the extents.
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_TRUE(Near({-1, -1, -1}, b.min()));
    EXPECT_TRUE(Near({3, 1, 1}, b.max()));
    b.Encapsulate(Vector3{0, 0, 0});
    EXPECT_TRUE(Near({3, 1, 1}, b.max()));
    // This box spans 4.5 to 5.5 on y, and its x and z ranges already lie inside, so just the top
    // face moves.
    b.Encapsulate(Bounds({0, 5, 0}, {1, 1, 1}));
    EXPECT_TRUE(Near({-1, -1, -1}, b.min()));
    EXPECT_TRUE(Near({3, 5.5f, 1}, b.max()));
}

TEST(BoundsTest, ContainsIsInclusiveAndIntersectsCountsTouching) {
    Bounds b(Vector3::zero, {2, 2, 2});
    struct Case {
        Vector3 p;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 0}, true}, {{1, 1, 1}, true}, {{-1, -1, -1}, true}, {{1.0001f, 0, 0}, false}, {{0, -1.5f, 0}, false}};
    for (const Case& c : cases) EXPECT_EQ(b.Contains(c.p), c.inside) << c.p.ToString();
    // This box starts at x = 1, exactly on the face of b, and sharing a face is enough. Centered
    // at 2.1 it starts at 1.1 and leaves a gap.
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(b.Intersects(Bounds(Vector3::zero, {0.1f, 0.1f, 0.1f})));
}

TEST(BoundsTest, IntersectRay) {
    Bounds b(Vector3::zero, {2, 2, 2});
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    // A ray starting inside hits at distance 0. The diagonal one enters at (-1, -1, 0) after 4
    // units on both x and y, hence 4 * sqrt(2).
    const Case cases[] = {
        {Ray({-5, 0, 0}, Vector3::right), true, 4.0f},
        {Ray({-5, 0, 0}, Vector3::right * 10.0f), true, 4.0f}, // direction is normalised
        {Ray({0, 0, 0}, Vector3::up), true, 0.0f},
        {Ray({-5, 0, 0}, Vector3::left), false, 0.0f},
        {Ray({-5, 3, 0}, Vector3::right), false, 0.0f},
        {Ray({-5, -5, 0}, Vector3{1, 1, 0}), true, 4.0f * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        // A miss is expected to write 0, so the -1 must be gone in either case.
        float d = -1.0f;
        EXPECT_EQ(b.IntersectRay(c.ray, d), c.hit) << c.ray.ToString();
        EXPECT_NEAR(d, c.distance, 1e-4f) << c.ray.ToString();
    }
}

TEST(BoundsTest, ClosestPointAndSqrDistance) {
    Bounds b(Vector3::zero, {2, 2, 2});
    EXPECT_TRUE(Near({1, 0, 0}, b.ClosestPoint({3, 0, 0})));
    EXPECT_FLOAT_EQ(b.SqrDistance({3, 0, 0}), 4.0f);
    // The closest point is (1, 1, 0), one unit away on two axes: 1 + 1 = 2.
    EXPECT_FLOAT_EQ(b.SqrDistance({2, 2, 0}), 2.0f);
    EXPECT_EQ(b.SqrDistance({0.5f, 0, 0}), 0.0f);
}

TEST(RectTest, EdgesAndContainment) {
    Rect r(1, 2, 3, 4);
    EXPECT_EQ(r.xMin(), 1.0f);
    EXPECT_EQ(r.xMax(), 4.0f);
    EXPECT_EQ(r.yMin(), 2.0f);
    EXPECT_EQ(r.yMax(), 6.0f);
    EXPECT_TRUE(r.center() == (Vector2{2.5f, 4}));
    EXPECT_TRUE(r.position() == (Vector2{1, 2}));
    EXPECT_TRUE(r.size() == (Vector2{3, 4}));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), r);
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The min edges belong to the rectangle and the max edges do not, so x = 4 and y = 6 are
    // outside.
    const Case cases[] = {{{1, 2}, true}, {{2, 3}, true}, {{4, 3}, false}, {{2, 6}, false}, {{0.9f, 3}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.ToString();
    // Negative width and height still describe the area from (1, 2) to (4, 6), so the point counts
    // as inside.
    EXPECT_TRUE(Rect(4, 6, -3, -4).Contains({2, 3}));
}

TEST(RectTest, OverlapsIsStrict) {
    Rect r(0, 0, 2, 2);
    EXPECT_TRUE(r.Overlaps(Rect(1, 1, 2, 2)));
    // Sharing the edge x = 2 is no overlap here, unlike Bounds::Intersects.
    EXPECT_FALSE(r.Overlaps(Rect(2, 0, 2, 2)));
    EXPECT_FALSE(r.Overlaps(Rect(0, 3, 2, 2)));
    EXPECT_TRUE(r.Overlaps(Rect(0.5f, 0.5f, 0.1f, 0.1f)));
}

TEST(RayTest, NormalisesDirection) {
    Ray ray({1, 0, 0}, {0, 0, 5});
    EXPECT_TRUE(Near(Vector3::forward, ray.direction));
    // The parameter is a distance in world units. With the raw direction of length 5, z would be
    // 15 instead of 3.
    EXPECT_TRUE(Near({1, 0, 3}, ray.GetPoint(3)));
}

TEST(PlaneTest, DistanceSideAndClosestPoint) {
    Plane p(Vector3::up * 3.0f, Vector3{0, 2, 0});
    EXPECT_TRUE(Near(Vector3::up, p.normal));
    // The distance is -Dot(normal, point) taken with the unit normal: -(1 * 2) = -2. A point's
    // signed distance is then Dot(normal, point) plus this, so y = 5 gives 3.
    EXPECT_FLOAT_EQ(p.distance, -2.0f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({7, 5, 1}), 3.0f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({0, 0, 0}), -2.0f);
    EXPECT_TRUE(p.GetSide({0, 3, 0}));
    EXPECT_FALSE(p.GetSide({0, 1, 0}));
    EXPECT_TRUE(p.SameSide({0, 3, 0}, {5, 9, 1}));
    EXPECT_FALSE(p.SameSide({0, 3, 0}, {0, 1, 0}));
    EXPECT_TRUE(Near({7, 2, 1}, p.ClosestPointOnPlane({7, 5, 1})));
    EXPECT_TRUE(Near(Vector3::down, p.flipped().normal));
    // Winding: Cross(forward - a, right - a) is up in this frame.
    Plane three(Vector3::zero, Vector3::forward, Vector3::right);
    EXPECT_TRUE(Near(Vector3::up, three.normal));
    EXPECT_NEAR(three.distance, 0.0f, 1e-6f);
}

TEST(PlaneTest, Raycast) {
    Plane p(Vector3::up, Vector3{0, 2, 0});
    struct Case {
        Ray ray;
        bool hit;
        float enter;
    };
    // A plane behind the ray is a miss but still reports the negative distance, and a parallel ray
    // reports 0. The last ray climbs 2 while moving 2 forward, hence 2 * sqrt(2).
    const Case cases[] = {
        {Ray({0, 5, 0}, Vector3::down), true, 3.0f},
        {Ray({0, 5, 0}, Vector3::up), false, -3.0f},
        {Ray({0, 5, 0}, Vector3::right), false, 0.0f},
        {Ray({0, 0, 0}, Vector3{0, 1, 1}), true, 2.0f * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        float enter = 99.0f;
        EXPECT_EQ(p.Raycast(c.ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-4f);
    }
}

} // namespace
} // namespace engine
