/*
 * Keeps one process-wide function that answers for an object's rendered box. Of asks it, and
 * SetProvider swaps it, handing back the old one so that a caller can restore it.
 */
#include "core/RendererBounds.h"

#include "engine/render/Renderer.h"

namespace {
// The render library's renderers: the first renderer component of the object.
std::optional<engine::Bounds> RenderedBox(const engine::GameObject& object) {
    if (auto* renderer = object.GetComponent<engine::Renderer>()) return renderer->bounds();
    return std::nullopt;
}

RendererBounds::Provider& Slot() {
    static RendererBounds::Provider provider = RenderedBox;
    return provider;
}
} // namespace

RendererBounds::Provider RendererBounds::SetProvider(Provider provider) {
    Provider previous = std::move(Slot());
    Slot() = std::move(provider);
    return previous;
}

std::optional<engine::Bounds> RendererBounds::Of(const engine::GameObject& object) {
    // Tested first because calling an empty std::function throws.
    return Slot() ? Slot()(object) : std::nullopt;
}
