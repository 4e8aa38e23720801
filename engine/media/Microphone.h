#pragma once
// The default capture device through SDL audio, 48 kHz mono 16-bit, as the
// voice recorder takes it. The device's callback only copies into a ring;
// Read takes what has arrived since the last read.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/media/SampleRing.h"

namespace engine {

class Microphone {
public:
    static constexpr int kSampleRate = 48000;

    // Null, with the reason in `error`, when there is no capture device.
    static std::unique_ptr<Microphone> Open(std::string& error);
    ~Microphone();
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    size_t Read(std::span<int16_t> out) { return ring_.Read(out); }
    const std::string& name() const { return name_; }

private:
    Microphone();
    static void Callback(void* self, unsigned char* stream, int bytes);
    SampleRing<int16_t> ring_;
    unsigned device_ = 0;
    std::string name_;
};

} // namespace engine
