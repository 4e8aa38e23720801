/*
 * Marks a point in the debug view with crossing lines reaching 2 units to each side.
 */
#include "core/DebugUtils.h"

#include "engine/render/DebugDraw.h"

void DebugUtils::DrawXAt(const engine::Vector3& position) {
    using engine::Vector3;
    for (const Vector3& axis : {Vector3::up, Vector3::forward, Vector3::right})
        engine::DebugDraw::DrawLine(position - axis * 2.0f, position + axis * 2.0f, engine::Color::magenta, 10.0f);
}
