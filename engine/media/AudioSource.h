#pragma once
// A sound emitter. It plays a clip or a stream of PCM pushed by code (decoded
// voice), advancing with the frame clock in real time, and keeps what it
// played for whoever reads it back. The gain toward a listener follows the
// spatial blend and roll-off settings.
#include <cstddef>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/media/AudioClip.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource : public Behaviour {
    VQ_TYPE(AudioSource, Behaviour)

public:
    AudioSource() = default;
    // Settings only; a copy starts silent.
    AudioSource(const AudioSource& other);
    static void Register(TypeInfo& type);

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    float volume() const { return volume_; }
    void SetVolume(float value); // clamped to 0..1
    // 0 plays flat (2D), 1 fully by distance (3D).
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float value);
    // Metres.
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float value);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float value);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    // The 3D attenuation at `distance` metres, 0..1, before volume and blend.
    float Attenuation(float distance) const;
    // What this source would apply for a listener `distance` metres away:
    // volume × (2D share + 3D share × attenuation).
    float GainAtDistance(float distance) const;
    // The gain toward the current listener, with its master volume; 0 without one.
    float GainAtListener() const;

    // ---- streamed PCM (interleaved float), played in arrival order. The first
    // block fixes the format; a block in another format is refused (false).
    bool QueueSamples(std::span<const float> samples, int channels, int sampleRate);
    size_t queuedSampleCount() const { return queue_.size(); }
    int streamChannels() const { return streamChannels_; }
    int streamSampleRate() const { return streamRate_; }
    // Sample frames wanted while the queue was empty.
    long long underrunFrames() const { return underrun_; }
    void ClearQueue();

    // Interleaved samples played since the last call (clip or stream, before
    // gain), then forgets them. Keeps the most recent kPlayedLimit samples.
    std::vector<float> TakePlayedSamples();
    static constexpr size_t kPlayedLimit = 1u << 20;

    // Advances playback by `seconds` of real time; Update calls it every frame.
    void Advance(float seconds);

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void Keep(const float* samples, size_t count);
    float volume_ = 1.0f, spatialBlend_ = 0.0f, minDistance_ = 1.0f, maxDistance_ = 500.0f;
    bool playing_ = false, paused_ = false;
    double clipFrame_ = 0.0; // position in the clip, in sample frames
    std::deque<float> queue_;
    int streamChannels_ = 0, streamRate_ = 0;
    double streamDebt_ = 0.0; // fractional frames owed to the stream
    long long underrun_ = 0;
    std::vector<float> played_;
};

} // namespace engine
