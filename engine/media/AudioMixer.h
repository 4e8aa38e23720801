#pragma once
// Mixes what the sound sources played into one interleaved output stream at
// the device's rate. Each frame, every source hands over the samples it played
// since the last frame with its gain toward the listener; the mixer resamples
// them to the output rate, ramps the gain from the last frame's to this one's,
// and queues them per source, so sources that deliver at different paces (a
// clip on the frame clock, a voice as packets arrive) still line up. Render
// sums the queues into the output, silence where a source has nothing.
#include <cstdint>
#include <deque>
#include <map>
#include <span>

namespace engine {

class AudioMixer {
public:
    AudioMixer(int sampleRate, int channels);

    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }

    // `samples` interleaved with `channels`, at `rate`; `gain` is the source's
    // gain toward the listener (volume, spatial blend, roll-off, master volume).
    void Add(uint64_t source, std::span<const float> samples, int channels, int rate, float gain);
    // Sources not added since the last call are dropped once their queue is played.
    void EndFrame();
    // Fills `out` (interleaved, a whole number of output frames).
    void Render(std::span<float> out);
    // Output frames queued by the source that has the most.
    size_t queuedFrames() const;

    // A source that runs ahead of the device (frames faster than real time)
    // keeps at most this much queued; older samples are dropped.
    static constexpr double kMaxQueuedSeconds = 0.5;

private:
    struct Track {
        std::deque<float> queued; // mono, at the output rate, gain applied
        double position = 0.0;    // the next output sample, in the next block's input samples
        float previous = 0.0f;    // the last input sample, for interpolation across blocks
        float gain = -1.0f;       // the gain at the end of the last block; < 0 before the first
        bool seen = true;
    };
    int rate_, channels_;
    std::map<uint64_t, Track> tracks_;
};

} // namespace engine
