#include "core/AudioLibrary.h"

#include <cmath>

#include "engine/media/AudioSource.h"

VQ_DEFINE_TYPE(AudioLibrary)

namespace {
bool Playing(const engine::Ref<engine::AudioSource>& sound) { return sound && sound->isPlaying(); }
} // namespace

void AudioLibrary::Update() {
    if (isSong1) {
        if (Playing(loungeSong2)) return;
        Play(loungeSong1.get(), 0.5f);
        isSong1 = false;
    }
    // Same frame as a start above: a first song that does not play hands over at once.
    if (!isSong1 && !Playing(loungeSong1)) {
        Play(loungeSong2.get(), 0.5f);
        isSong1 = true;
    }
}

void AudioLibrary::Play(engine::AudioSource* sound, float volume) {
    if (!sound) return;
    if (!sound->isPlaying()) sound->Play();
    sound->SetVolume(std::fabs(volume));
}

void AudioLibrary::Stop(engine::AudioSource* sound) {
    if (sound && sound->isPlaying()) sound->Stop();
}
