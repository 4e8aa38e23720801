/*
 * Supplies 48 kHz mono samples to the recorder from silence, a sine tone or a WAV file, with a
 * wrapper that paces another source by a clock. A WAV file is checked chunk by chunk on opening,
 * but its samples stay in the stream and are loaded in blocks as Read advances, so memory use does
 * not grow with the file's length. Open and FromBytes both end in FromStream, which does the
 * validation. Read returns the number of samples it wrote, which may be less than asked.
 */
#include "engine/net/VoiceSource.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>

#include "engine/net/VoiceCodec.h"

namespace engine {

size_t SilenceSource::Read(std::span<int16_t> out) {
    std::fill(out.begin(), out.end(), int16_t{0});
    return out.size();
}

// phase_ persists between calls, so consecutive buffers join without a click. Wrapping it at 2 pi
// keeps it small and the sine precise on long runs, and clamping the amplitude keeps the result
// within 16 bits.
size_t ToneSource::Read(std::span<int16_t> out) {
    const double step = 2.0 * std::numbers::pi * frequency_ / kVoiceSampleRate;
    const double scale = std::clamp(amplitude_, 0.0, 1.0) * 32767.0;
    for (auto& s : out) {
        s = static_cast<int16_t>(std::lround(std::sin(phase_) * scale));
        phase_ += step;
        if (phase_ > 2.0 * std::numbers::pi) phase_ -= 2.0 * std::numbers::pi;
    }
    return out.size();
}

namespace {

// The top byte is widened to unsigned before the shift, since shifting it as an int could reach
// the sign bit.
uint32_t Le32(const uint8_t* b) { return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24); }
uint16_t Le16(const uint8_t* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }

// The error pointer is optional; callers that pass null just lose the reason.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool ReadAt(std::istream& in, uint64_t at, uint8_t* out, size_t n) {
    // An earlier read that hit the end leaves the stream's fail bits set, and seeking would then
    // fail too.
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<size_t>(in.gcount()) == n;
}

} // namespace

WavFileSource::~WavFileSource() = default;

std::unique_ptr<WavFileSource> WavFileSource::Open(const std::string& path, bool loop, std::string* error,
                                                   WavLimits limits) {
    auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*in) {
        Fail(error, "cannot open " + path);
        return nullptr;
    }
    in->seekg(0, std::ios::end);
    // tellg gives -1 on failure; that becomes size 0, which FromStream rejects.
    const auto size = static_cast<uint64_t>(std::max<std::streamoff>(0, in->tellg()));
    return FromStream(std::move(in), size, loop, error, limits);
}

std::unique_ptr<WavFileSource> WavFileSource::FromBytes(std::span<const uint8_t> b, bool loop, std::string* error,
                                                        WavLimits limits) {
    // The bytes are copied into the stream, so the caller's span need not outlive this call.
    auto in = std::make_unique<std::istringstream>(std::string(b.begin(), b.end()), std::ios::binary);
    return FromStream(std::move(in), b.size(), loop, error, limits);
}

std::unique_ptr<WavFileSource> WavFileSource::FromStream(std::unique_ptr<std::istream> in, uint64_t size, bool loop,
                                                         std::string* error, WavLimits limits) {
    if (size > limits.maxFileBytes) {
        Fail(error, "the file is " + std::to_string(size) + " bytes, over the " + std::to_string(limits.maxFileBytes) +
                        " bytes a voice file may have");
        return nullptr;
    }
    uint8_t head[16];
    if (size < 12 || !ReadAt(*in, 0, head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        Fail(error, "not a RIFF WAVE file");
        return nullptr;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    uint64_t dataAt = 0, dataSize = 0;
    bool haveFormat = false, haveData = false;
    uint64_t at = 12;
    // This condition also keeps size - body from wrapping below zero.
    while (at + 8 <= size) {
        if (!ReadAt(*in, at, head, 8)) break;
        const std::string id(reinterpret_cast<const char*>(head), 4);
        const uint32_t chunk = Le32(head + 4);
        const uint64_t body = at + 8;
        // Compared by subtraction against what is left, so a huge declared length is refused
        // before it is used.
        if (chunk > size - body) {
            Fail(error, "chunk '" + id + "' runs past the end of the file");
            return nullptr;
        }
        if (id == "fmt " && chunk >= 16 && ReadAt(*in, body, head, 16)) {
            format = Le16(head);
            channels = Le16(head + 2);
            rate = Le32(head + 4);
            bits = Le16(head + 14);
            haveFormat = true;
        } else if (id == "data") {
            dataAt = body;
            dataSize = chunk;
            haveData = true;
        }
        // Chunks are padded to an even length: one of 5 bytes with its body at 20 puts the next
        // header at 26.
        at = body + chunk + (chunk & 1);
    }
    if (!haveFormat || !haveData) {
        Fail(error, "missing fmt or data chunk");
        return nullptr;
    }
    // These bounds also guarantee a nonzero frame size and rate for the divisions below.
    if (format != 1 || (bits != 8 && bits != 16) || channels == 0 || channels > 8 || rate < 1000 || rate > 192000) {
        Fail(error, "only 8- or 16-bit PCM with 1 to 8 channels at 1 to 192 kHz is supported");
        return nullptr;
    }
    auto source = std::unique_ptr<WavFileSource>(new WavFileSource());
    source->in_ = std::move(in);
    source->loop_ = loop;
    source->limits_ = limits;
    // Interpolation needs a frame and its successor in the same block, so a block must hold at
    // least two.
    source->limits_.blockFrames = std::max<size_t>(limits.blockFrames, 2);
    source->channels_ = channels;
    source->bits_ = bits;
    source->rate_ = rate;
    source->dataOffset_ = dataAt;
    // A trailing partial frame is dropped: 10 bytes of 16-bit stereo make 2 frames of 4 bytes.
    source->frames_ = static_cast<size_t>(dataSize / (channels * (bits / 8)));
    // Length after conversion to 48 kHz: 22050 frames at 44100 Hz become 24000 samples.
    source->outCount_ =
        source->frames_ == 0 ? 0 : static_cast<size_t>(static_cast<double>(source->frames_) * kVoiceSampleRate / rate);
    return source;
}

// Makes sure block_ covers the given frame and the one after it, both clamped to the last frame.
// With frames 0 to 3 loaded out of 10, asking for frame 3 reloads from 3, because frame 4 is
// needed too. Requires frames_ above zero, which Read ensures by its outCount_ test.
void WavFileSource::Hold(size_t frame) {
    frame = std::min(frame, frames_ - 1);
    const size_t last = std::min(frame + 1, frames_ - 1);
    if (frame < blockStart_ || last >= blockStart_ + block_.size()) {
        const size_t frameBytes = channels_ * (bits_ / 8);
        const size_t count = std::min(limits_.blockFrames, frames_ - frame);
        raw_.assign(count * frameBytes, 0);
        // A file cut short since it was opened reads as silence.
        ReadAt(*in_, dataOffset_ + static_cast<uint64_t>(frame) * frameBytes, raw_.data(), raw_.size());
        block_.resize(count);
        for (size_t f = 0; f < count; ++f) {
            double sum = 0;
            for (size_t c = 0; c < channels_; ++c) {
                const uint8_t* o = raw_.data() + f * frameBytes + c * (bits_ / 8);
                // 8-bit WAV samples are unsigned around 128, so 0 maps to -32768 and 255 to 32512,
                // matching the 16-bit range.
                sum += bits_ == 16 ? static_cast<int16_t>(Le16(o)) : (static_cast<int>(*o) - 128) * 256;
            }
            block_[f] = sum / channels_;
        }
        blockStart_ = frame;
    }
}

// Comes up short only at the end of a file that does not loop, or when there is nothing to play.
size_t WavFileSource::Read(std::span<int16_t> out) {
    size_t n = 0;
    while (n < out.size() && outCount_ > 0) {
        if (next_ >= outCount_) {
            if (!loop_) break;
            next_ = 0;
        }
        // Linear interpolation to 48 kHz.
        const double pos = static_cast<double>(next_) * rate_ / kVoiceSampleRate;
        // The position is worked out afresh from next_, so rounding does not build up. At 24 kHz,
        // next_ = 3 gives 1.5: k is 1, t is 0.5, and the output is the mean of frames 1 and 2.
        const auto k = static_cast<size_t>(pos);
        const double t = pos - static_cast<double>(k);
        Hold(k);
        const double a = block_[std::min(k, frames_ - 1) - blockStart_];
        const double c = block_[std::min(k + 1, frames_ - 1) - blockStart_];
        out[n++] = static_cast<int16_t>(std::clamp(std::lround(a + (c - a) * t), -32768L, 32767L));
        ++next_;
    }
    return n;
}

RealTimeSource::RealTimeSource(std::shared_ptr<VoiceSource> source, std::function<double()> clock)
    : source_(std::move(source)), clock_(std::move(clock)) {
    if (!clock_)
        clock_ = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
}

// Gives out no more samples than the clock has earned since the first call, which itself returns
// 0. After 0.01 s 480 are due; if 200 were already given, at most 280 follow.
size_t RealTimeSource::Read(std::span<int16_t> out) {
    const double now = clock_();
    if (start_ < 0) start_ = now;
    const auto due = static_cast<uint64_t>((now - start_) * kVoiceSampleRate);
    if (due <= given_) return 0;
    const size_t n = source_->Read(out.first(std::min<uint64_t>(out.size(), due - given_)));
    // Counts what the source delivered rather than what was asked, so a shortfall stays due for a
    // later call.
    given_ += n;
    return n;
}

} // namespace engine
