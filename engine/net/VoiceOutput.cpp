#include "engine/net/VoiceOutput.h"

namespace engine {

void AudioSourceVoiceSink::OnVoiceSamples(std::span<const int16_t> samples, int sampleRate) {
    AudioSource* source = source_.get();
    if (!source) return;
    // More than a second waiting means nobody is playing it out: start afresh
    // rather than fall ever further behind.
    if (source->queuedSampleCount() > static_cast<size_t>(sampleRate)) source->ClearQueue();
    scratch_.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) scratch_[i] = static_cast<float>(samples[i]) / 32768.0f;
    if (source->QueueSamples(scratch_, 1, sampleRate) && !source->isPlaying()) source->Play();
}

} // namespace engine
