/*
 * Decides whether filters let a pointer hit a graphic, registers the fields of Graphic, Image and
 * Text, and strips rich-text tags for display. Graphic::Raycast consults filters only and does not
 * test the point against the graphic's rectangle.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/assets/SpriteFields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

VQ_DEFINE_TYPE(Graphic)
VQ_DEFINE_TYPE(Image)
VQ_DEFINE_TYPE(Text)

void Graphic::Register(TypeInfo& type) {
    type.Requires<RectTransform>();
    type.Field("color", &Graphic::color);
    type.Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(const Vector2& screenPoint, Camera* eventCamera) const {
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        for (const auto& c : go->components()) {
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get());
            if (!filter) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
        // Tested after the filters, so those on the canvas object itself still count while those
        // above it do not.
        if (go->GetComponent<Canvas>()) break;
    }
    return true;
}

void Image::Register(TypeInfo& type) {
    // Registered with its setter so that a value set by name is clamped too: 1.5 becomes 1.
    type.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
    type.JsonField("sprite", &Image::ReadSprite);
}

bool Image::ReadSprite(std::string_view json, SceneLinks&) { return SpriteFields::ReadInto(json, sprite); }

void Image::SetFillAmount(float value) { fillAmount_ = std::clamp(value, 0.0f, 1.0f); }

void Text::Register(TypeInfo& type) {
    type.Field("text", &Text::text);
    type.Field("fontSize", &Text::fontSize);
    type.Field("supportRichText", &Text::supportRichText);
}

std::string Text::plainText() const { return supportRichText ? StripRichText(text) : text; }

std::string StripRichText(std::string_view text) {
    static constexpr std::string_view kPaired[] = {"b", "i", "size", "color", "material"};
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool ending = !tag.empty() && tag.front() == '/';
                if (ending) tag.remove_prefix(1);
                std::string_view name = tag.substr(0, tag.find_first_of("= "));
                bool known = std::find(std::begin(kPaired), std::end(kPaired), name) != std::end(kPaired);
                // A closing tag must be the bare name. An opening tag without a value passes only
                // for b and i, so <size> stays as text while <size=20> is removed. Indexing is in
                // range because name is shorter than tag there.
                bool valueOk =
                    ending ? name == tag : (name == tag ? (name == "b" || name == "i") : tag[name.size()] == '=');
                if ((known && valueOk) || (!ending && name == "quad")) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is copied for a '<' that opens no known tag, so a real tag just after
        // it is still found: "a < <b>x" gives "a < x".
        out += text[i++];
    }
    return out;
}

} // namespace engine
