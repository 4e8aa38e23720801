/*
 * Makes video streams out of arithmetic on a picture counter, with no file or codec involved. A
 * test installs the decoder, registers clips, and Open then gives each caller its own stream, or
 * an error for an unknown address. Next hands out the sound of a picture before the picture itself
 * and ends when the time reaches the clip's length.
 */
#pragma once
// A video decoder for tests: clips registered by address, read on the frame
// thread. Each picture is one flat colour whose red channel counts the
// pictures (so a later picture differs), and the sound a steady 0.25.
#include <map>
#include <string>

#include "engine/media/VideoPlayer.h"

namespace vqtest {

class StillVideoDecoder : public engine::VideoDecoder {
public:
    // Installs a decoder for this world and returns it.
    static StillVideoDecoder& Install() {
        auto decoder = std::make_shared<StillVideoDecoder>();
        engine::VideoPlayer::SetDecoder(decoder);
        // The local pointer ends here, so the reference is good only while the player holds the
        // decoder.
        return *decoder;
    }
    // Registering an address again replaces its clip; streams already open keep their own copy.
    void Register(std::string url, engine::VideoInfo info) { clips_[std::move(url)] = info; }
    bool threaded() const override { return false; }
    std::unique_ptr<engine::VideoStream> Open(std::string_view url, const engine::VideoLimits&,
                                              const std::atomic<bool>&, std::string& error) override {
        auto it = clips_.find(std::string(url));
        if (it == clips_.end()) {
            error = "no clip at " + std::string(url);
            return nullptr;
        }
        return std::make_unique<Stream>(it->second);
    }

private:
    class Stream : public engine::VideoStream {
    public:
        explicit Stream(engine::VideoInfo info) : info_(info) {
            // If either side is missing, both become 2, so there are always pixels to fill.
            if (info_.width <= 0 || info_.height <= 0) info_.width = info_.height = 2;
        }
        const engine::VideoInfo& info() const override { return info_; }
        bool Seek(double seconds, std::string&) override {
            // Rounds down to a whole picture: 0.99 s at 25 a second gives picture 24, at 0.96 s.
            next_ = static_cast<long long>(seconds * info_.frameRate);
            return true;
        }
        bool Next(engine::VideoUnit& unit, std::string&) override {
            const double t = static_cast<double>(next_) / info_.frameRate;
            // Written as a negation so that a time that is not a number ends the clip too.
            if (!(t < info_.length)) return false;
            unit = {};
            unit.time = t;
            if (info_.audioSampleRate > 0 && soundFor_ != next_) {
                soundFor_ = next_;
                unit.kind = engine::VideoUnit::Kind::Sound;
                // 48000 Hz at 25 pictures a second gives 1920 frames, or 3840 samples in stereo.
                const auto frames = static_cast<size_t>(info_.audioSampleRate / info_.frameRate);
                unit.samples.assign(frames * static_cast<size_t>(info_.audioChannels), 0.25f);
                return true;
            }
            unit.kind = engine::VideoUnit::Kind::Picture;
            unit.width = info_.width;
            unit.height = info_.height;
            unit.pixels.assign(static_cast<size_t>(info_.width * info_.height),
                               engine::Color32(static_cast<uint8_t>(next_ % 256), 128, 64, 255));
            ++next_;
            return true;
        }

    private:
        engine::VideoInfo info_;
        // No picture has index -1, so picture 0 gets its sound as well.
        long long next_ = 0, soundFor_ = -1;
    };
    std::map<std::string, engine::VideoInfo> clips_;
};

} // namespace vqtest
