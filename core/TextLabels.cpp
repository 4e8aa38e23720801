#include "core/TextLabels.h"

namespace {
TextLabels::Provider& Slot() {
    static TextLabels::Provider provider;
    return provider;
}
} // namespace

TextLabels::Provider TextLabels::SetProvider(Provider provider) {
    Provider previous = std::move(Slot());
    Slot() = std::move(provider);
    return previous;
}

std::vector<TextLabel> TextLabels::All() { return Slot().all ? Slot().all() : std::vector<TextLabel>{}; }

std::optional<TextLabel> TextLabels::On(engine::GameObject& object) {
    return Slot().on ? Slot().on(object) : std::nullopt;
}
