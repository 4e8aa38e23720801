/*
 * Turns WAV bytes into interleaved float samples and lets callers read or overwrite ranges of
 * them. LoadWavFile reads a file and passes its bytes to FromWav, which walks the chunks, checks
 * the format, then allocates the clip and converts it sample by sample through SampleAt. Create
 * makes a silent clip instead. Failed loads go through Fail, which logs, fills the optional error
 * text and returns null. The sample store gets its size, samples × channels, in the constructor,
 * and GetData and SetData cut their ranges to it.
 */
#include "engine/media/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"

namespace engine {

VQ_DEFINE_TYPE(AudioClip)

namespace {

// WAV numbers are little-endian, so the bytes are joined by hand and the result depends neither on
// the host's byte order nor on the alignment of p. The top byte is made unsigned first because a
// value of 128 or more shifted by 24 would reach the sign bit of an int.
std::uint32_t U32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::shared_ptr<AudioClip> Fail(const std::string& name, const std::string& why, std::string* error) {
    std::string text = "AudioClip " + name + ": " + why;
    Debug::LogError(text);
    if (error) *error = text;
    return nullptr;
}

// Needs bits / 8 readable bytes at p, or four for float. The default case is 32-bit PCM, so
// FromWav has to refuse other depths before calling.
float SampleAt(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::uint32_t u = U32(p);
        std::memcpy(&f, &u, 4);
        return f;
    }
    switch (bits) {
    case 8:
        // 8-bit samples are unsigned with 128 as silence: 0 gives −1, 128 gives 0 and 255 gives
        // about 0.992.
        return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
        return static_cast<std::int16_t>(U16(p)) / 32768.0f;
    case 24: {
        // The three bytes fill the top of the word so that shifting back down by 8 brings the sign
        // along. Bytes 00 00 80 make 0x80000000, then −8388608, which scales to −1.
        std::int32_t v =
            static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<std::uint32_t>(p[2]) << 24));
        return static_cast<float>(v >> 8) / 8388608.0f;
    }
    default:
        return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
    }
}

} // namespace

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : name_(std::move(name)), samples_(samples), channels_(channels), frequency_(frequency),
      data_(static_cast<size_t>(samples) * static_cast<size_t>(channels), 0.0f) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) {
        Debug::LogError("AudioClip " + name + ": length, channels and frequency must be positive");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), lengthSamples, channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(name, "not a RIFF/WAVE file", error);
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        size_t size = U32(chunk + 4);
        size_t body = pos + 8;
        // Compares with the bytes left instead of adding size to body. The loop condition keeps
        // body within the data, so the subtraction cannot wrap.
        if (size > bytes.size() - body) {
            // A data chunk cut short keeps what is there; any other chunk is broken.
            if (std::memcmp(chunk, "data", 4) != 0) return Fail(name, "chunk runs past the end", error);
            size = bytes.size() - body;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return Fail(name, "format chunk too short", error);
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            // A stored rate above INT32_MAX turns negative here and is refused by the range check
            // below.
            rate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
            if (format == 0xFFFE && size >= 40) format = U16(chunk + 8 + 24); // extensible: the sub-format
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.data() + body;
            dataSize = size;
        }
        // Chunk bodies are padded to an even length, so a 5-byte body moves pos on by 6. The pad
        // may carry pos past the end, which just ends the loop.
        pos = body + size + (size & 1);
    }
    if (!haveFormat) return Fail(name, "no format chunk", error);
    if (!data) return Fail(name, "no data chunk", error);
    bool isFloat = format == 3;
    if (!(format == 1 || (isFloat && bits == 32)))
        return Fail(name, "unsupported sample format " + std::to_string(format), error);
    if (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Fail(name, "unsupported bit depth " + std::to_string(bits), error);
    if (channels <= 0 || channels > 8 || rate <= 0 || rate > 384000)
        return Fail(name, "bad channel count or rate", error);
    // The checks above leave at least one byte per sample and one channel, so the division cannot
    // be by zero. 16-bit stereo has 4-byte frames: 10 data bytes give 2 frames and the last 2
    // bytes are ignored.
    size_t frameBytes = static_cast<size_t>(bits / 8) * static_cast<size_t>(channels);
    size_t frames = dataSize / frameBytes;
    if (frames == 0) return Fail(name, "no samples", error);
    if (frames > static_cast<size_t>(INT32_MAX)) return Fail(name, "too long", error);
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), static_cast<int>(frames), channels, rate));
    for (size_t i = 0; i < frames * static_cast<size_t>(channels); ++i)
        clip->data_[i] = SampleAt(data + i * static_cast<size_t>(bits / 8), bits, isFloat);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, "cannot open file", error);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = path;
    // The clip is named after the file, without its folder and last extension:
    // sounds/door.open.wav becomes door.open.
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
    return FromWav(bytes, name, error);
}

// Whatever lies past the end is filled with zeros: 16 floats read from frame 90 of a 100-frame
// mono clip get 10 samples and 6 zeros. An offset equal to samples_ is accepted and gives silence.
bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples > samples_) return false;
    size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    size_t n = std::min(out.size(), data_.size() - start);
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(start), n, out.begin());
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), 0.0f);
    return true;
}

// The clip does not grow: input past the end is dropped and the call still returns true. Unlike in
// GetData, an offset equal to samples_ is refused.
bool AudioClip::SetData(std::span<const float> in, int offsetSamples) {
    if (offsetSamples < 0 || offsetSamples >= samples_) return false;
    size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    size_t n = std::min(in.size(), data_.size() - start);
    std::copy_n(in.begin(), n, data_.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

} // namespace engine
