#pragma once
// The sound card: SDL audio's default output, 48 kHz float stereo (SDL
// converts to what the device takes). The frame loop writes mixed samples
// into a ring; the device's callback only copies them out (silence when the
// ring runs dry), so it never allocates or locks.
#include <memory>
#include <span>
#include <string>

#include "engine/media/SampleRing.h"

namespace engine {

class AudioDevice {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    // Null, with the reason in `error`, when SDL has no output device here.
    static std::unique_ptr<AudioDevice> Open(std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Interleaved samples the ring can take now.
    size_t space() const { return ring_.space(); }
    size_t queued() const { return ring_.size(); }
    size_t Write(std::span<const float> samples) { return ring_.Write(samples); }
    const std::string& driver() const { return driver_; }

private:
    AudioDevice();
    static void Callback(void* self, unsigned char* stream, int bytes);
    SampleRing<float> ring_;
    unsigned device_ = 0;
    std::string driver_;
};

} // namespace engine
