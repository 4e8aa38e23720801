#include "core/TimeLapseText.h"

VQ_DEFINE_TYPE(TimeLapseText)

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
            if (textlength < static_cast<int>(displayText.size())) {
                if (label) label->text += displayText[static_cast<size_t>(textlength)];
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
