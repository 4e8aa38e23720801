/*
 * Tests a rectangle against points and other rectangles after sorting its edges, and formats it
 * with two decimals.
 */
#include "engine/math/Rect.h"

#include "engine/math/Mathf.h"
#include "engine/math/NumberFormat.h"

namespace engine {

bool Rect::Contains(const Vector2& p) const {
    // With x 5 and width -3, xMin is 5 and xMax is 2, so sorting yields the interval from 2 to 5.
    float x0 = Mathf::Min(xMin(), xMax()), x1 = Mathf::Max(xMin(), xMax());
    float y0 = Mathf::Min(yMin(), yMax()), y1 = Mathf::Max(yMin(), yMax());
    return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
}

bool Rect::Overlaps(const Rect& o) const {
    float ax0 = Mathf::Min(xMin(), xMax()), ax1 = Mathf::Max(xMin(), xMax());
    float ay0 = Mathf::Min(yMin(), yMax()), ay1 = Mathf::Max(yMin(), yMax());
    float bx0 = Mathf::Min(o.xMin(), o.xMax()), bx1 = Mathf::Max(o.xMin(), o.xMax());
    float by0 = Mathf::Min(o.yMin(), o.yMax()), by1 = Mathf::Max(o.yMin(), o.yMax());
    // A zero-size rectangle strictly inside the other passes all four tests; one on its edge
    // fails.
    return bx1 > ax0 && bx0 < ax1 && by1 > ay0 && by0 < ay1;
}

std::string Rect::ToString() const {
    return "(x:" + NumberFormat::Fixed(x, 2) + ", y:" + NumberFormat::Fixed(y, 2) +
           ", width:" + NumberFormat::Fixed(width, 2) + ", height:" + NumberFormat::Fixed(height, 2) + ")";
}

} // namespace engine
