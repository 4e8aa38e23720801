#pragma once
// Sampled sound: interleaved float samples in −1..1, with the channel count and
// rate. Clips come from WAV data (8/16/24/32-bit PCM or 32-bit float) or are
// made by code. An asset (an Object) so resources can load it by name once a
// ".wav" file loader is registered with Resources.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class AudioClip : public Object {
    VQ_TYPE(AudioClip, Object)

public:
    // Null with a log for a non-positive length, channel count or rate.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
    // Null with `error` set (and logged) for data that is not a usable WAV.
    static std::shared_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string* error = nullptr);
    static std::shared_ptr<AudioClip> LoadWavFile(const std::string& path, std::string* error = nullptr);

    const std::string& name() const { return name_; }
    std::string GetName() const override { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames per channel.
    int samples() const { return samples_; }
    float length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }

    // Interleaved, from frame `offsetSamples`; false when out of range.
    bool GetData(std::span<float> out, int offsetSamples) const;
    bool SetData(std::span<const float> in, int offsetSamples);
    const std::vector<float>& data() const { return data_; }

private:
    AudioClip(std::string name, int samples, int channels, int frequency);
    std::string name_;
    int samples_, channels_, frequency_;
    std::vector<float> data_;
};

} // namespace engine
