#include "core/RendererBounds.h"

namespace {
RendererBounds::Provider& Slot() {
    static RendererBounds::Provider provider;
    return provider;
}
} // namespace

RendererBounds::Provider RendererBounds::SetProvider(Provider provider) {
    Provider previous = std::move(Slot());
    Slot() = std::move(provider);
    return previous;
}

std::optional<engine::Bounds> RendererBounds::Of(const engine::GameObject& object) {
    return Slot() ? Slot()(object) : std::nullopt;
}
