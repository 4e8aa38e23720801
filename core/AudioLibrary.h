#pragma once
// Shared sounds: the two lounge songs take turns (each starts when the other
// has stopped), and any sound can be started without restarting it.
#include "core/IxoSingleton.h"

namespace engine {
class AudioSource;
}

class AudioLibrary : public IxoSingleton<AudioLibrary> {
    VQ_TYPE(AudioLibrary, IxoSingleton<AudioLibrary>)

public:
    AudioLibrary() = default;
    AudioLibrary(const AudioLibrary& other) = default;

    void Update() override;

    // Starts the sound unless it is playing; the volume becomes |volume| either way.
    void Play(engine::AudioSource* sound, float volume);
    void Stop(engine::AudioSource* sound);

    engine::Ref<engine::AudioSource> loungeSong1;
    engine::Ref<engine::AudioSource> loungeSong2;
    bool isSong1 = true; // the first song is the next to start
};
