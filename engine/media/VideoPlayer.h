#pragma once
// Plays a video by URL, driven by the frame clock in real time. Preparing
// opens the clip through the decoder (libavformat and libavcodec unless
// another is set), decoding runs off the frame thread, and each picture goes
// into the player's texture when it is due; with a renderer on the same
// object that texture becomes its material's main texture. The sound goes
// into the target audio source's stream a moment ahead of its time.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/media/VideoDecoder.h"

namespace engine {

class AudioSource;
class Renderer;
class Texture2D;
class VideoPlayback;

enum class VideoAudioOutputMode { None, AudioSource, Direct };
// MaterialOverride: the pictures become the main texture of the renderer on
// the player's object; APIOnly: they are only in texture().
enum class VideoRenderMode { MaterialOverride, APIOnly };

class VideoPlayer : public Behaviour {
    VQ_TYPE(VideoPlayer, Behaviour)

public:
    VideoPlayer();
    VideoPlayer(const VideoPlayer& other);
    ~VideoPlayer() override;
    static void Register(TypeInfo& type);

    // The decoder players prepare with from now on (libav's until one is set,
    // and again with each new world).
    static void SetDecoder(std::shared_ptr<VideoDecoder> decoder);
    static std::shared_ptr<VideoDecoder> decoder();
    // The caps on clips prepared from now on (back to the defaults with each new world).
    static VideoLimits& Limits();

    const std::string& url() const { return url_; }
    // A new URL drops the prepared clip.
    void SetUrl(std::string value);
    bool isLooping = false;
    bool playOnAwake = true;
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::AudioSource;
    VideoRenderMode renderMode = VideoRenderMode::MaterialOverride;
    // The latest picture shown; null until the first one.
    std::shared_ptr<Texture2D> texture() const { return texture_; }
    int width() const { return prepared_ ? info_.width : 0; }
    int height() const { return prepared_ ? info_.height : 0; }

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
    // A player given none for track 0 takes the audio source on its own object
    // when it prepares.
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
    // Decoding goes on from time_ (a seek, a stop, a replay).
    void Restart();
    // The picture and sound due now.
    void HandOver();
    void Show(VideoUnit& picture);
    std::string url_;
    VideoInfo info_;
    bool preparing_ = false, prepared_ = false, playing_ = false, started_ = false, playWhenPrepared_ = false;
    double time_ = 0.0;
    double lastStep_ = 0.0; // the last frame's seconds
    long long round_ = 0;   // times round a looping clip since the last seek
    std::unique_ptr<VideoPlayback> playback_;
    std::shared_ptr<Texture2D> texture_;
    bool textureShown_ = false;
    std::optional<double> pendingSeek_;
    std::map<int, Ref<AudioSource>> audioTargets_;
};

} // namespace engine
