#pragma once
// The click and enter sounds of the gaze buttons: one audio source per sound,
// added on first use to the button's object with its clip from the resources.
#include "engine/core/GameObject.h"
#include "engine/media/AudioSource.h"

namespace ButtonSound {
void Play(engine::GameObject& owner, engine::Ref<engine::AudioSource>& source, const char* clip);
}
