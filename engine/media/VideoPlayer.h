#pragma once
// Plays a video by URL, driven by the frame clock in real time. A decoder
// behind VideoDecoder supplies the clip's metadata when the player prepares;
// the catalogue decoder serves clips whose metadata is registered (tests,
// placeholders) until a real decoder takes its place.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class AudioSource;
class VideoPlayer;

struct VideoInfo {
    double length = 0.0; // seconds
    double frameRate = 30.0;
    int width = 0, height = 0;
    int audioTracks = 1;
};

class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;
    // The clip's metadata, or empty with `error` set.
    virtual std::optional<VideoInfo> Open(std::string_view url, std::string& error) = 0;
};

class VideoCatalog final : public VideoDecoder {
public:
    std::optional<VideoInfo> Open(std::string_view url, std::string& error) override;
    void Register(std::string url, VideoInfo info) { clips_[std::move(url)] = info; }

private:
    std::map<std::string, VideoInfo, std::less<>> clips_;
};

enum class VideoAudioOutputMode { None, AudioSource, Direct };

class VideoPlayer : public Behaviour {
    VQ_TYPE(VideoPlayer, Behaviour)

public:
    VideoPlayer() = default;
    VideoPlayer(const VideoPlayer& other);
    static void Register(TypeInfo& type);

    // The decoder every player uses; a catalogue until one is set.
    static void SetDecoder(std::shared_ptr<VideoDecoder> decoder);
    static VideoDecoder& decoder();
    // The catalogue made when no decoder was set (null once another is set).
    static VideoCatalog* catalog();

    const std::string& url() const { return url_; }
    // A new URL drops the prepared clip.
    void SetUrl(std::string value);
    bool isLooping = false;
    bool playOnAwake = true;
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::AudioSource;

    // Preparation finishes in the next frame's update.
    void Prepare();
    bool isPrepared() const { return prepared_; }
    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return prepared_ && !playing_ && started_; }

    // Seconds; 0 until prepared.
    double length() const { return prepared_ ? info_.length : 0.0; }
    double time() const { return time_; }
    // Seeks, clamped to 0..length; before preparation it applies once prepared.
    void SetTime(double seconds);
    double frameRate() const { return prepared_ ? info_.frameRate : 0.0; }
    long long frame() const { return static_cast<long long>(time_ * frameRate()); }
    unsigned long long frameCount() const {
        return prepared_ ? static_cast<unsigned long long>(info_.length * info_.frameRate + 0.5) : 0;
    }

    // Where the clip's audio goes: the source plays and pauses with the video.
    void SetTargetAudioSource(int track, AudioSource* source);
    AudioSource* GetTargetAudioSource(int track) const;

    std::vector<std::function<void(VideoPlayer&)>> prepareCompleted, started, loopPointReached, seekCompleted;
    std::vector<std::function<void(VideoPlayer&, const std::string&)>> errorReceived;

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const ObjectRemap& remap) override;
    // Advances the clock by `seconds`; Update calls it every frame.
    void Advance(double seconds);

private:
    void Raise(std::vector<std::function<void(VideoPlayer&)>>& event);
    void FinishPrepare();
    void RouteAudio(bool play);
    std::string url_;
    VideoInfo info_;
    bool preparing_ = false, prepared_ = false, playing_ = false, started_ = false, playWhenPrepared_ = false;
    double time_ = 0.0;
    std::optional<double> pendingSeek_;
    std::map<int, Ref<AudioSource>> audioTargets_;
};

} // namespace engine
