#pragma once
// Types a text out letter by letter, one every `rate` seconds, then empties
// the label and starts again, for as long as it plays.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"

class TimeLapseText : public engine::Behaviour {
    VQ_TYPE(TimeLapseText, engine::Behaviour)

public:
    // Takes its own label and starts typing.
    void Awake() override;

    std::string displayText;
    float rate = 0.1f; // seconds per letter
    bool isPlaying = false;
    int textlength = 0; // letters shown
    engine::Ref<engine::Text> tmp;

    static void Register(engine::TypeInfo& type);

private:
    engine::Routine DisplayTextOverTime();
};
