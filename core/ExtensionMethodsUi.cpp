// The interface-toolkit helpers of ExtensionMethods.
#include "core/ExtensionMethods.h"
#include "engine/render/Font.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

void ExtensionMethods::SetSelected(engine::EventSystem* eventSystem, engine::GameObject* object) {
    if (eventSystem) eventSystem->SetSelectedGameObject(object);
}

// A null component is forwarded as a null object, so the call still reaches the event system
// instead of being dropped.
void ExtensionMethods::SetSelected(engine::EventSystem* eventSystem, engine::Component* component) {
    SetSelected(eventSystem, component ? component->gameObject() : nullptr);
}

void ExtensionMethods::CopyRectTransform(engine::RectTransform* target, const engine::RectTransform* source) {
    if (!target || !source) return;
    target->SetAnchorMin(source->anchorMin());
    target->SetAnchorMax(source->anchorMax());
    target->SetPivot(source->pivot());
    target->SetSizeDelta(source->sizeDelta());
    target->SetAnchoredPosition3D(source->anchoredPosition3D());
    target->SetOffsetMin(source->offsetMin());
    target->SetOffsetMax(source->offsetMax());
    // Scale sits on the transform rather than the rectangle, so it is copied apart and only when
    // both sides have one.
    if (target->transform() && source->transform())
        target->transform()->SetLocalScale(source->transform()->localScale());
}

void ExtensionMethods::SetAnchoredPositionZ(engine::RectTransform* rect, float z) {
    if (!rect) return;
    // Read, change and write back the whole vector, so x and y keep their values.
    engine::Vector3 p = rect->anchoredPosition3D();
    p.z = z;
    rect->SetAnchoredPosition3D(p);
}

float ExtensionMethods::GetSizeOfWord(const engine::Text* label, std::string_view word) {
    if (!label) return 0.0f;
    float size = 0.0f;
    // Each character on its own: advances only, no kerning between them.
    const std::string text(word);
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        // The lead byte of a UTF-8 sequence gives its length: 0x41 takes 1 byte, 0xC3 takes 2,
        // 0xE2 takes 3 and 0xF0 takes 4. A stray continuation byte (0x80 to 0xBF) counts as one
        // character. If the text ends mid-sequence, substr stops at the end and the step past it
        // ends the loop.
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        size += engine::detail::TextFont::Instance().LineWidth(text.substr(i, length)) * label->fontSize;
        i += length;
    }
    return size;
}
