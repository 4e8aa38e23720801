/*
 * Wraps the Opus encoder and decoder for single mono voice frames. Each wrapper holds its codec in
 * a State that exists only if creation succeeded, so a null state_ marks an unusable object and
 * its methods then yield nothing, or silence from Conceal. Opus carries history from frame to
 * frame, so one object should serve one stream, with frames given in order.
 */
#include "engine/net/VoiceCodec.h"

#include <opus.h>

#include "engine/core/Debug.h"
#include "engine/net/Protocol.h"

namespace engine {

// Defined here so that the header needs no Opus types; deleting the State frees the codec.
struct VoiceEncoder::State {
    OpusEncoder* encoder = nullptr;
    ~State() {
        if (encoder) opus_encoder_destroy(encoder);
    }
};

struct VoiceDecoder::State {
    OpusDecoder* decoder = nullptr;
    ~State() {
        if (decoder) opus_decoder_destroy(decoder);
    }
};

// A failure is logged and leaves state_ null, so ok() is false and Encode returns nothing.
VoiceEncoder::VoiceEncoder(int bitrate) {
    int error = 0;
    OpusEncoder* e = opus_encoder_create(kVoiceSampleRate, 1, OPUS_APPLICATION_VOIP, &error);
    if (error != OPUS_OK || !e) {
        Debug::LogError(std::string("Voice: cannot create the encoder: ") + opus_strerror(error));
        return;
    }
    opus_encoder_ctl(e, OPUS_SET_BITRATE(bitrate));
    state_ = std::make_unique<State>();
    state_->encoder = e;
}

VoiceEncoder::~VoiceEncoder() = default;

std::optional<std::vector<uint8_t>> VoiceEncoder::Encode(std::span<const int16_t> frame) {
    if (!state_ || frame.size() != static_cast<size_t>(kVoiceFrameSamples)) return std::nullopt;
    std::vector<uint8_t> out(net::kMaxVoicePayload);
    // The buffer size is passed as the byte limit, so a coded frame always fits the payload
    // SendFrame accepts.
    opus_int32 n =
        opus_encode(state_->encoder, frame.data(), kVoiceFrameSamples, out.data(), static_cast<opus_int32>(out.size()));
    if (n < 0) {
        Debug::LogError(std::string("Voice: encoding failed: ") + opus_strerror(n));
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(n));
    return out;
}

VoiceDecoder::VoiceDecoder() {
    int error = 0;
    OpusDecoder* d = opus_decoder_create(kVoiceSampleRate, 1, &error);
    if (error != OPUS_OK || !d) {
        Debug::LogError(std::string("Voice: cannot create a decoder: ") + opus_strerror(error));
        return;
    }
    state_ = std::make_unique<State>();
    state_->decoder = d;
}

VoiceDecoder::~VoiceDecoder() = default;

std::optional<std::vector<int16_t>> VoiceDecoder::Decode(std::span<const uint8_t> payload) {
    if (!state_ || payload.empty() || payload.size() > net::kMaxVoicePayload) return std::nullopt;
    // A peer's packet may claim more audio than one frame; decode into room for
    // the largest packet the codec allows (120 ms) and keep only 20 ms frames.
    std::vector<int16_t> pcm(kVoiceFrameSamples * 6);
    int n = opus_decode(state_->decoder, payload.data(), static_cast<opus_int32>(payload.size()), pcm.data(),
                        static_cast<int>(pcm.size()), 0);
    // Also catches Opus errors, which are negative.
    if (n != kVoiceFrameSamples) return std::nullopt;
    pcm.resize(static_cast<size_t>(n));
    return pcm;
}

// A null packet asks Opus to extrapolate one frame from its history, which also moves the decoder
// on by that frame. Call it once for each lost frame, before decoding the next one received.
std::vector<int16_t> VoiceDecoder::Conceal() {
    std::vector<int16_t> pcm(kVoiceFrameSamples);
    if (!state_ || opus_decode(state_->decoder, nullptr, 0, pcm.data(), kVoiceFrameSamples, 0) < 0)
        std::fill(pcm.begin(), pcm.end(), 0);
    return pcm;
}

} // namespace engine
