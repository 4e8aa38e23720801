/*
 * Brings sources of different rates and channel counts to mono tracks at the output rate, then
 * sums them. Add resamples a block into its source's track, Render takes frames off the front of
 * the tracks, and EndFrame forgets idle ones. A track carries its read position, last sample and
 * gain from block to block, so the blocks of one source must be added in order.
 */
#include "engine/media/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::AudioMixer(int sampleRate, int channels)
    : rate_(std::max(1, sampleRate)), channels_(std::max(1, channels)) {}

void AudioMixer::Add(uint64_t source, std::span<const float> samples, int channels, int rate, float gain) {
    Track& t = tracks_[source];
    // Set before the early returns, so a source that adds an empty block still keeps its track.
    t.seen = true;
    if (channels <= 0 || rate <= 0) return;
    const size_t ch = static_cast<size_t>(channels);
    const size_t frames = samples.size() / ch;
    if (frames == 0) return;
    // A new track has a negative gain and starts at the full gain, with no fade-in.
    const float from = t.gain < 0.0f ? gain : t.gain;
    t.gain = gain;
    auto mono = [&](size_t frame) {
        float sum = 0.0f;
        for (size_t c = 0; c < ch; ++c) sum += samples[frame * ch + c];
        return sum / static_cast<float>(ch);
    };
    // Linear interpolation; `position` indexes this block's input, −1 being
    // the last sample of the block before.
    const double step = static_cast<double>(rate) / rate_;
    const double last = static_cast<double>(frames - 1);
    const double outFrames = std::max(1.0, (last - t.position) / step);
    size_t made = 0;
    double pos = t.position;
    for (; pos < last; pos += step, ++made) {
        const double base = std::floor(pos);
        const auto i = static_cast<long long>(base);
        const float a = i < 0 ? t.previous : mono(static_cast<size_t>(i));
        const float b = mono(static_cast<size_t>(i + 1));
        const float frac = static_cast<float>(pos - base);
        const float ramp = std::min(1.0f, static_cast<float>(static_cast<double>(made) / outFrames));
        t.queued.push_back((a + (b - a) * frac) * (from + (gain - from) * ramp));
    }
    // From 24 to 48 kHz the step is 0.5: a first block of 480 frames gives 958 outputs and stops
    // at 479. That leaves 479 − 480 = −1, so the next block begins exactly on previous.
    t.position = pos - static_cast<double>(frames);
    t.previous = mono(frames - 1);
    const auto limit = static_cast<size_t>(kMaxQueuedSeconds * rate_);
    if (t.queued.size() > limit)
        t.queued.erase(t.queued.begin(), t.queued.begin() + static_cast<std::ptrdiff_t>(t.queued.size() - limit));
}

void AudioMixer::EndFrame() {
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (!it->second.seen && it->second.queued.empty()) {
            it = tracks_.erase(it);
            continue;
        }
        it->second.seen = false;
        ++it;
    }
}

void AudioMixer::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const size_t ch = static_cast<size_t>(channels_);
    const size_t frames = out.size() / ch;
    for (auto& [id, t] : tracks_) {
        const size_t n = std::min(frames, t.queued.size());
        for (size_t f = 0; f < n; ++f)
            for (size_t c = 0; c < ch; ++c) out[f * ch + c] += t.queued[f];
        t.queued.erase(t.queued.begin(), t.queued.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Clamped after the sum so that tracks can cancel: 0.8 + 0.8 − 0.9 gives 0.7, while 0.8 + 0.8
    // is cut to 1.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

size_t AudioMixer::queuedFrames() const {
    size_t most = 0;
    for (const auto& [id, t] : tracks_) most = std::max(most, t.queued.size());
    return most;
}

} // namespace engine
