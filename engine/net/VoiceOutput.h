#pragma once
// Decoded voice into an AudioSource, whose own settings (spatial blend,
// linear roll-off, distances) make it 3D or 2D.
#include "engine/media/AudioSource.h"
#include "engine/net/VoiceClient.h"

namespace engine {

class AudioSourceVoiceSink final : public IVoiceSink {
public:
    explicit AudioSourceVoiceSink(AudioSource* source) : source_(source) {}
    void OnVoiceSamples(std::span<const int16_t> samples, int sampleRate) override;
    AudioSource* source() const { return source_.get(); }

private:
    Ref<AudioSource> source_;
    std::vector<float> scratch_;
};

} // namespace engine
