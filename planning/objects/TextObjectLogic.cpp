#include "planning/objects/TextObjectLogic.h"

#include "core/ColorUtil.h"
#include "core/ExtensionMethods.h"
#include "engine/core/Debug.h"

VQ_DEFINE_TYPE(TextObjectLogic)

namespace {
int Utf16Length(const std::string& text) {
    int units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue; // continuation byte
        units += c >= 0xF0 ? 2 : 1;       // four-byte sequences are surrogate pairs
    }
    return units;
}
} // namespace

void TextObjectLogic::ApplySettings() {
    auto record = std::dynamic_pointer_cast<TextSettingsParameter>(mObjectSettings);
    if (!record) return;
    BasicObjectLogic::ApplySettings();
    // A copy of the template points at its own text, found under it.
    if (!mText || !mText->transform()->IsChildOf(transform())) mText = GetComponentInChildren<engine::TextMesh>(true);
    // At the record's position in the scene, whatever the parent.
    transform()->SetPosition(record->PositionInMeters());
    engine::TextMesh* text = mText.get();
    if (!text) {
        engine::Debug::LogWarning("Text object " + gameObject()->name + " has no text component.");
        return;
    }
    text->text = ExtensionMethods::DecodeHtmlChars(record->TextToDisplay);
    mCharLength = Utf16Length(text->text);
    text->fontSize = static_cast<int>(record->Size); // cut toward zero
    if (record->strColor.empty()) {
        text->color = engine::Color::white;
    } else {
        engine::Color c = text->color;
        // An unreadable colour is logged by the reader and leaves the colour as it was.
        if (ColorUtil::ColorFromHex(record->strColor, c)) text->color = c;
    }
}

void TextObjectLogic::ObjectDestroyed() {
    // The text stays with the kept tree, so that undoing the removal brings it back;
    // it goes when the tree is destroyed.
    BasicObjectLogic::ObjectDestroyed();
}
