#pragma once
// Where the recorder takes its samples from: 48 kHz mono, 16-bit. A capture
// device would implement the same interface; this machine has none, so the
// sources here are synthetic or read from a WAV file.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class VoiceSource {
public:
    virtual ~VoiceSource() = default;
    // Fills up to out.size() samples; fewer (or 0) when the source has run dry.
    virtual size_t Read(std::span<int16_t> out) = 0;
};

class SilenceSource final : public VoiceSource {
public:
    size_t Read(std::span<int16_t> out) override;
};

// A sine tone; amplitude 0..1 of full scale.
class ToneSource final : public VoiceSource {
public:
    explicit ToneSource(double frequencyHz = 440.0, double amplitude = 0.5)
        : frequency_(frequencyHz), amplitude_(amplitude) {}
    size_t Read(std::span<int16_t> out) override;

private:
    double frequency_, amplitude_;
    double phase_ = 0;
};

// The samples of a PCM WAV file (8- or 16-bit, any channel count and rate),
// mixed down to mono and resampled to 48 kHz on load. Plays once, or loops.
class WavFileSource final : public VoiceSource {
public:
    // Null, with the reason in *error, when the file is missing or not PCM WAV.
    static std::unique_ptr<WavFileSource> Open(const std::string& path, bool loop = false,
                                               std::string* error = nullptr);
    // The same from bytes in memory.
    static std::unique_ptr<WavFileSource> FromBytes(std::span<const uint8_t> bytes, bool loop = false,
                                                    std::string* error = nullptr);
    size_t Read(std::span<int16_t> out) override;
    size_t sampleCount() const { return samples_.size(); }

private:
    std::vector<int16_t> samples_;
    size_t next_ = 0;
    bool loop_ = false;
};

// Another source held to the wall clock, as a capture device is: it gives no
// more samples than the time since its first read allows, however often and
// however much the caller asks. For loops that run faster than real time.
class RealTimeSource final : public VoiceSource {
public:
    // `clock`: seconds, monotonic; default the steady clock.
    explicit RealTimeSource(std::shared_ptr<VoiceSource> source, std::function<double()> clock = {});
    size_t Read(std::span<int16_t> out) override;

private:
    std::shared_ptr<VoiceSource> source_;
    std::function<double()> clock_;
    double start_ = -1;
    uint64_t given_ = 0;
};

} // namespace engine
