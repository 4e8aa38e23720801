/*
 * Presents 3D text components as sets of closures, so that callers need not know the component
 * type. All and On ask the shared provider, which starts as a search for the render library's
 * texts; SetProvider replaces it and returns the old one for restoring.
 */
#include "core/TextLabels.h"

#include "engine/render/TextMesh.h"

namespace {
// The render library's 3D text component.
TextLabel LabelOf(engine::TextMesh* mesh) {
    // The closures hold this reference instead of the raw pointer, so a label that outlives its
    // text reads as empty and ignores writes.
    engine::Ref<engine::TextMesh> ref(mesh);
    return {[ref] { return ref ? ref->text : std::string(); },
            [ref](const std::string& text) {
                if (ref) ref->text = text;
            },
            [ref](const engine::Color& color) {
                if (ref) ref->color = color;
            }};
}

TextLabels::Provider RenderedTexts() {
    return {[] {
                std::vector<TextLabel> out;
                for (engine::TextMesh* mesh : engine::FindObjectsOfType<engine::TextMesh>())
                    out.push_back(LabelOf(mesh));
                return out;
            },
            [](engine::GameObject& object) -> std::optional<TextLabel> {
                if (auto* mesh = object.GetComponent<engine::TextMesh>()) return LabelOf(mesh);
                return std::nullopt;
            }};
}

TextLabels::Provider& Slot() {
    static TextLabels::Provider provider = RenderedTexts();
    return provider;
}
} // namespace

TextLabels::Provider TextLabels::SetProvider(Provider provider) {
    Provider previous = std::move(Slot());
    Slot() = std::move(provider);
    return previous;
}

// A provider may leave either function empty; the answer is then no labels.
std::vector<TextLabel> TextLabels::All() { return Slot().all ? Slot().all() : std::vector<TextLabel>{}; }

std::optional<TextLabel> TextLabels::On(engine::GameObject& object) {
    return Slot().on ? Slot().on(object) : std::nullopt;
}
