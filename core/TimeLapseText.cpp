#include "core/TimeLapseText.h"

VQ_DEFINE_TYPE(TimeLapseText)

namespace {
// The bytes of the UTF-8 letter at `at`: a stray byte counts as a letter of its own.
size_t LetterBytes(const std::string& text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    if (at + length > text.size()) return 1;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    return length;
}

// The byte offset after the first `letters` letters.
size_t OffsetOf(const std::string& text, int letters) {
    size_t at = 0;
    for (int i = 0; i < letters && at < text.size(); ++i) at += LetterBytes(text, at);
    return at;
}
} // namespace

void TimeLapseText::Register(engine::TypeInfo& type) {
    type.Field("displayText", &TimeLapseText::displayText);
    type.Field("rate", &TimeLapseText::rate);
    type.Field("isPlaying", &TimeLapseText::isPlaying);
}

void TimeLapseText::Awake() {
    tmp = GetComponent<engine::Text>();
    isPlaying = true;
    StartCoroutine(DisplayTextOverTime());
}

engine::Routine TimeLapseText::DisplayTextOverTime() {
    bool first = true;
    while (true) {
        if (!first) {
            engine::Text* label = tmp.get();
            // Letter by letter, so a letter of several bytes never shows half made.
            const size_t at = OffsetOf(displayText, textlength);
            if (at < displayText.size()) {
                if (label) label->text += displayText.substr(at, LetterBytes(displayText, at));
                ++textlength;
            } else {
                if (label) label->text.clear();
                textlength = 0;
            }
        }
        first = false;
        if (!isPlaying) break;
        co_yield engine::WaitForSeconds(rate);
    }
    co_yield nullptr;
}
