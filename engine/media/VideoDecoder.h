#pragma once
// What a video player decodes through. A decoder opens an address into a
// stream of pictures and sound; the player's playback reads the stream on a
// thread of its own (see VideoPlayback), so opening may download and decoding
// may take its time. Decoders whose clips cost nothing to make (tests,
// placeholders) can ask to be read on the frame thread instead.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color32.h"

namespace engine {

struct VideoInfo {
    double length = 0.0; // seconds
    double frameRate = 30.0;
    int width = 0, height = 0; // of the pictures handed out (after any scaling to the limits)
    int audioTracks = 1;
    int audioChannels = 0, audioSampleRate = 0; // 0: no sound
};

// Caps on what a player opens, as on every download (a settings value: see
// VideoPlayer::Limits).
struct VideoLimits {
    size_t maxBytes = 512u << 20;
    double maxSeconds = 4 * 3600.0;        // longer clips are refused
    int maxWidth = 3840, maxHeight = 2160; // larger pictures are scaled down to fit
    int timeoutSeconds = 60;               // without data for this long a download fails
};

// A decoded piece of the clip: a picture (RGBA, rows bottom to top) or a block
// of sound (interleaved float at the clip's channels and rate). Times are the
// clip's, in seconds.
struct VideoUnit {
    enum class Kind { Picture, Sound } kind = Kind::Picture;
    double time = 0.0;
    int width = 0, height = 0;
    std::vector<Color32> pixels;
    std::vector<float> samples;
};

class VideoStream {
public:
    virtual ~VideoStream() = default;
    virtual const VideoInfo& info() const = 0;
    // The next unit in decoding order; false at the clip's end, or with
    // `error` set when the data is broken.
    virtual bool Next(VideoUnit& unit, std::string& error) = 0;
    // Back to the last key picture at or before `seconds`.
    virtual bool Seek(double seconds, std::string& error) = 0;
};

class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;
    // Opens the clip at `url`; null with `error` set. `stop` turns true when
    // the player goes, and a long open gives up then.
    virtual std::unique_ptr<VideoStream> Open(std::string_view url, const VideoLimits& limits,
                                              const std::atomic<bool>& stop, std::string& error) = 0;
    // False: the stream is read on the frame thread, as it is asked for.
    virtual bool threaded() const { return true; }
};

} // namespace engine
