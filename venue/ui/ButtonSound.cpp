/*
 * Fills the caller's source on first use; later calls replay it without reading `clip`, and a
 * source without a clip stays silent.
 */
#include "venue/ui/ButtonSound.h"

#include "engine/assets/Resources.h"
#include "engine/media/AudioClip.h"

namespace ButtonSound {

void Play(engine::GameObject& owner, engine::Ref<engine::AudioSource>& source, const char* clip) {
    if (!source) {
        source = owner.AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->clip = engine::Resources::Load<engine::AudioClip>(clip);
    }
    if (source->clip) source->Play();
}

} // namespace ButtonSound
