/*
 * Keeps debug lines in one shared list: DrawLine stores each with its end in game time,
 * ActiveLines copies out those not yet over, and a world reset empties the list.
 */
#include "engine/render/DebugDraw.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::vector<DebugLine>& Lines() {
    static std::vector<DebugLine> lines = [] {
        World::AddResetHook([] { Lines().clear(); });
        return std::vector<DebugLine>{};
    }();
    return lines;
}
} // namespace

void DebugDraw::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration) {
    auto& lines = Lines();
    const double now = Time::timeAsDouble();
    // Ended lines are dropped only here; ActiveLines just skips them. A negative duration counts
    // as zero.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [now](const DebugLine& l) { return l.until < now; }),
                lines.end());
    lines.push_back({start, end, color, now + std::max(0.0f, duration)});
}

std::vector<DebugLine> DebugDraw::ActiveLines() {
    std::vector<DebugLine> out;
    const double now = Time::timeAsDouble();
    for (const auto& l : Lines())
        if (l.until >= now) out.push_back(l);
    return out;
}

} // namespace engine
