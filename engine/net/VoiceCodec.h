#pragma once
// Voice frames: 48 kHz mono, 20 ms (960 samples), 16-bit, coded with Opus.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

inline constexpr int kVoiceSampleRate = 48000;
inline constexpr int kVoiceFrameSamples = 960; // 20 ms

class VoiceEncoder {
public:
    explicit VoiceEncoder(int bitrate = 24000);
    ~VoiceEncoder();
    VoiceEncoder(const VoiceEncoder&) = delete;
    VoiceEncoder& operator=(const VoiceEncoder&) = delete;

    bool ok() const { return state_ != nullptr; }
    // One frame of kVoiceFrameSamples samples; nothing on failure.
    std::optional<std::vector<uint8_t>> Encode(std::span<const int16_t> frame);

private:
    struct State;
    std::unique_ptr<State> state_;
};

class VoiceDecoder {
public:
    VoiceDecoder();
    ~VoiceDecoder();
    VoiceDecoder(const VoiceDecoder&) = delete;
    VoiceDecoder& operator=(const VoiceDecoder&) = delete;

    bool ok() const { return state_ != nullptr; }
    // kVoiceFrameSamples samples, or nothing for a frame the codec rejects.
    std::optional<std::vector<int16_t>> Decode(std::span<const uint8_t> payload);
    // A stand-in for a lost frame, from what came before.
    std::vector<int16_t> Conceal();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace engine
