#pragma once
// Where the recorder takes its samples from: 48 kHz mono, 16-bit. A capture
// device would implement the same interface; this machine has none, so the
// sources here are synthetic or read from a WAV file.
#include <cstdint>
#include <functional>
#include <istream>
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

// What a WAV source reads at most, and how much at a time.
struct WavLimits {
    uint64_t maxFileBytes = 256u << 20; // a longer file is refused
    size_t blockFrames = 4096;          // source frames decoded at a time
};

// The samples of a PCM WAV file (8- or 16-bit, any channel count and rate),
// mixed down to mono and resampled to 48 kHz as they are read, a block of the
// file at a time, so a long file costs no more memory than a short one.
// Plays once, or loops.
class WavFileSource final : public VoiceSource {
public:
    // Null, with the reason in *error, when the file is missing, not PCM WAV
    // or longer than the limit.
    static std::unique_ptr<WavFileSource> Open(const std::string& path, bool loop = false, std::string* error = nullptr,
                                               WavLimits limits = {});
    // The same from bytes in memory (copied).
    static std::unique_ptr<WavFileSource> FromBytes(std::span<const uint8_t> bytes, bool loop = false,
                                                    std::string* error = nullptr, WavLimits limits = {});
    ~WavFileSource() override;
    size_t Read(std::span<int16_t> out) override;
    // Samples at 48 kHz in the whole file.
    size_t sampleCount() const { return outCount_; }

private:
    WavFileSource() = default;
    static std::unique_ptr<WavFileSource> FromStream(std::unique_ptr<std::istream> in, uint64_t size, bool loop,
                                                     std::string* error, WavLimits limits);
    // Decodes the block from source frame `frame` unless it and the next are held.
    void Hold(size_t frame);

    std::unique_ptr<std::istream> in_;
    uint64_t dataOffset_ = 0;
    size_t frames_ = 0; // source frames
    uint16_t channels_ = 1, bits_ = 16;
    uint32_t rate_ = 48000;
    WavLimits limits_;
    std::vector<double> block_; // mono frames from blockStart_
    size_t blockStart_ = 0;
    std::vector<uint8_t> raw_;
    size_t outCount_ = 0;
    size_t next_ = 0; // next output sample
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
