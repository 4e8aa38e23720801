#include "engine/net/VoiceSource.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "engine/net/VoiceCodec.h"

namespace engine {

size_t SilenceSource::Read(std::span<int16_t> out) {
    std::fill(out.begin(), out.end(), int16_t{0});
    return out.size();
}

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

uint32_t Le32(std::span<const uint8_t> b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

} // namespace

std::unique_ptr<WavFileSource> WavFileSource::Open(const std::string& path, bool loop, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot open " + path);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(bytes, loop, error);
}

std::unique_ptr<WavFileSource> WavFileSource::FromBytes(std::span<const uint8_t> b, bool loop, std::string* error) {
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        Fail(error, "not a RIFF WAVE file");
        return nullptr;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::span<const uint8_t> data;
    bool haveFormat = false, haveData = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id(b.begin() + at, b.begin() + at + 4);
        uint32_t size = Le32(b, at + 4);
        size_t body = at + 8;
        if (size > b.size() - body) {
            Fail(error, "chunk '" + id + "' runs past the end of the file");
            return nullptr;
        }
        if (id == "fmt " && size >= 16) {
            format = Le16(b, body);
            channels = Le16(b, body + 2);
            rate = Le32(b, body + 4);
            bits = Le16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            data = b.subspan(body, size);
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        Fail(error, "missing fmt or data chunk");
        return nullptr;
    }
    if (format != 1 || (bits != 8 && bits != 16) || channels == 0 || channels > 8 || rate < 1000 || rate > 192000) {
        Fail(error, "only 8- or 16-bit PCM with 1 to 8 channels at 1 to 192 kHz is supported");
        return nullptr;
    }
    const size_t frameBytes = channels * (bits / 8);
    const size_t frames = data.size() / frameBytes;
    std::vector<double> mono(frames);
    for (size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (size_t c = 0; c < channels; ++c) {
            size_t o = f * frameBytes + c * (bits / 8);
            sum += bits == 16 ? static_cast<int16_t>(Le16(data, o)) : (static_cast<int>(data[o]) - 128) * 256;
        }
        mono[f] = sum / channels;
    }
    auto source = std::unique_ptr<WavFileSource>(new WavFileSource());
    source->loop_ = loop;
    // Linear interpolation to 48 kHz.
    const size_t outCount =
        frames == 0 ? 0 : static_cast<size_t>(static_cast<double>(frames) * kVoiceSampleRate / rate);
    source->samples_.resize(outCount);
    for (size_t i = 0; i < outCount; ++i) {
        double pos = static_cast<double>(i) * rate / kVoiceSampleRate;
        size_t k = static_cast<size_t>(pos);
        double t = pos - static_cast<double>(k);
        double a = mono[std::min(k, frames - 1)], c = mono[std::min(k + 1, frames - 1)];
        source->samples_[i] = static_cast<int16_t>(std::clamp(std::lround(a + (c - a) * t), -32768L, 32767L));
    }
    return source;
}

size_t WavFileSource::Read(std::span<int16_t> out) {
    size_t n = 0;
    while (n < out.size() && !samples_.empty()) {
        if (next_ >= samples_.size()) {
            if (!loop_) break;
            next_ = 0;
        }
        size_t take = std::min(out.size() - n, samples_.size() - next_);
        std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(next_), take,
                    out.begin() + static_cast<std::ptrdiff_t>(n));
        n += take;
        next_ += take;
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

size_t RealTimeSource::Read(std::span<int16_t> out) {
    const double now = clock_();
    if (start_ < 0) start_ = now;
    const auto due = static_cast<uint64_t>((now - start_) * kVoiceSampleRate);
    if (due <= given_) return 0;
    const size_t n = source_->Read(out.first(std::min<uint64_t>(out.size(), due - given_)));
    given_ += n;
    return n;
}

} // namespace engine
