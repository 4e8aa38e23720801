/*
 * Moves playback along with frame time and works out how loud a source is for the listener. Play,
 * Pause and Stop only change state; Advance does the work, copying the frames that fell due from
 * the clip or the stream queue into played_, where TakePlayedSamples collects them. Gain is
 * computed apart from this and is not applied to the kept samples. The master volume and pause are
 * shared by all sources, and a clip takes precedence over a stream when both are present.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/media/AudioListener.h"

namespace engine {

VQ_DEFINE_TYPE(AudioSource)
VQ_DEFINE_TYPE(AudioListener)

namespace {
struct Master {
    float volume = 1.0f;
    bool pause = false;
};
// The first call registers a hook that puts volume and pause back to their defaults when the
// World's reset hooks run. The static bool makes sure it is registered once.
Master& M() {
    static Master master;
    static const bool hook = [] {
        World::AddResetHook([] { master = Master{}; });
        return true;
    }();
    (void)hook;
    return master;
}
} // namespace

AudioListener* AudioListener::Current() {
    for (auto* l : FindObjectsOfType<AudioListener>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}
float AudioListener::volume() { return M().volume; }
void AudioListener::SetVolume(float value) { M().volume = std::clamp(value, 0.0f, 1.0f); }
bool AudioListener::pause() { return M().pause; }
void AudioListener::SetPause(bool value) { M().pause = value; }

// Members not listed here, such as the play state, the queue and the stream format, take their
// defaults. A new setting has to be added to this list or copies will lose it.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other), clip(other.clip), loop(other.loop), playOnAwake(other.playOnAwake), mute(other.mute),
      rolloffMode(other.rolloffMode), volume_(other.volume_), spatialBlend_(other.spatialBlend_),
      minDistance_(other.minDistance_), maxDistance_(other.maxDistance_) {}

void AudioSource::Register(TypeInfo& type) {
    type.Field("loop", &AudioSource::loop);
    type.Field("playOnAwake", &AudioSource::playOnAwake);
    type.Field("mute", &AudioSource::mute);
    type.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
    type.Property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::SetSpatialBlend);
    type.Property("minDistance", &AudioSource::minDistance, &AudioSource::SetMinDistance);
    type.Property("maxDistance", &AudioSource::maxDistance, &AudioSource::SetMaxDistance);
    type.Method("Play", &AudioSource::Play);
    type.Method("Stop", &AudioSource::Stop);
    type.Method("Pause", &AudioSource::Pause);
}

void AudioSource::SetVolume(float value) { volume_ = std::clamp(value, 0.0f, 1.0f); }
void AudioSource::SetSpatialBlend(float value) { spatialBlend_ = std::clamp(value, 0.0f, 1.0f); }
void AudioSource::SetMinDistance(float value) { minDistance_ = std::max(0.0f, value); }
void AudioSource::SetMaxDistance(float value) { maxDistance_ = std::max(0.0f, value); }

// Starts the clip from its beginning even when it was paused or already playing; queued stream
// samples are left alone. A stream counts as something to play once QueueSamples has accepted a
// block, which sets streamRate_.
void AudioSource::Play() {
    if (!clip && streamRate_ == 0) {
        Debug::LogWarning("AudioSource on " + GetName() + ": nothing to play (no clip and no stream)");
        return;
    }
    playing_ = true;
    paused_ = false;
    clipFrame_ = 0.0;
}

void AudioSource::Stop() {
    playing_ = paused_ = false;
    clipFrame_ = 0.0;
}
void AudioSource::Pause() {
    // Does nothing on a stopped source, so a pause cannot be left over for later.
    if (playing_) paused_ = true;
}
void AudioSource::UnPause() { paused_ = false; }

float AudioSource::time() const { return clip ? static_cast<float>(clipFrame_ / clip->frequency()) : 0.0f; }
// A position equal to the clip's length is allowed: the next Advance then copies nothing and goes
// straight to stopping or looping.
void AudioSource::SetTime(float seconds) {
    if (!clip || !std::isfinite(seconds)) return;
    clipFrame_ =
        std::clamp(static_cast<double>(seconds) * clip->frequency(), 0.0, static_cast<double>(clip->samples()));
}

float AudioSource::Attenuation(float distance) const {
    float d = std::max(0.0f, distance);
    if (d <= minDistance_) return 1.0f;
    if (rolloffMode == AudioRolloffMode::Linear) {
        if (d >= maxDistance_ || maxDistance_ <= minDistance_) return 0.0f;
        // Falls in a straight line: with distances 1 and 11, a listener at 6 gets (11 − 6) / 10 =
        // 0.5.
        return (maxDistance_ - d) / (maxDistance_ - minDistance_);
    }
    // Inverse distance, held at its value at the max distance beyond it.
    d = std::min(d, std::max(maxDistance_, minDistance_));
    // With a minimum of 1, distance 4 gives 0.25, and with a maximum of 500 the gain stays at
    // 0.002 from there on. The zero check also avoids 0 / 0 when both distances are 0.
    return minDistance_ <= 0.0f ? 0.0f : minDistance_ / d;
}

// Volume 0.5, blend 0.5 and attenuation 0.2 give 0.5 × (0.5 + 0.1) = 0.3. Muting affects only the
// gain; playback goes on.
float AudioSource::GainAtDistance(float distance) const {
    if (mute) return 0.0f;
    return volume_ * ((1.0f - spatialBlend_) + spatialBlend_ * Attenuation(distance));
}

float AudioSource::GainAtListener() const {
    AudioListener* listener = AudioListener::Current();
    if (!listener || !transform()) return 0.0f;
    float d = Vector3::Distance(transform()->position(), listener->transform()->position());
    return GainAtDistance(d) * AudioListener::volume();
}

// Both checks come before any change, so a refused block leaves the queue and the stream format as
// they were.
bool AudioSource::QueueSamples(std::span<const float> samples, int channels, int sampleRate) {
    if (channels <= 0 || sampleRate <= 0 || samples.size() % static_cast<size_t>(channels) != 0) {
        Debug::LogError("AudioSource on " + GetName() + ": refused a PCM block with a bad format or a partial frame");
        return false;
    }
    if (streamRate_ != 0 && (channels != streamChannels_ || sampleRate != streamRate_)) {
        Debug::LogError("AudioSource on " + GetName() + ": refused a PCM block of " + std::to_string(channels) + " × " +
                        std::to_string(sampleRate) + " Hz in a stream of " + std::to_string(streamChannels_) + " × " +
                        std::to_string(streamRate_) + " Hz");
        return false;
    }
    streamChannels_ = channels;
    streamRate_ = sampleRate;
    queue_.insert(queue_.end(), samples.begin(), samples.end());
    return true;
}

// The stream format stays fixed, so later blocks must still match it.
void AudioSource::ClearQueue() {
    queue_.clear();
    streamDebt_ = 0.0;
}

std::vector<float> AudioSource::TakePlayedSamples() { return std::exchange(played_, {}); }

// Drops the oldest samples first, so a source that nobody reads from holds a bounded amount of
// memory.
void AudioSource::Keep(const float* samples, size_t count) {
    played_.insert(played_.end(), samples, samples + count);
    if (played_.size() > kPlayedLimit)
        played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(played_.size() - kPlayedLimit));
}

void AudioSource::Advance(float seconds) {
    if (!isPlaying() || AudioListener::pause() || seconds <= 0.0f) return;
    if (clip) {
        double end = clipFrame_ + static_cast<double>(seconds) * clip->frequency();
        const auto& data = clip->data();
        size_t ch = static_cast<size_t>(clip->channels());
        while (true) {
            // Whole frames are copied while clipFrame_ keeps the fraction, so none is skipped or
            // repeated between calls. At 44100 Hz, steps of 0.016 s are 705.6 frames: the first
            // call copies 0 to 704, the next 705 to 1410.
            auto from = static_cast<size_t>(clipFrame_);
            auto to = static_cast<size_t>(std::min(end, static_cast<double>(clip->samples())));
            if (to > from) Keep(data.data() + from * ch, (to - from) * ch);
            if (end < clip->samples()) {
                clipFrame_ = end;
                break;
            }
            if (!loop) {
                Stop();
                break;
            }
            // Carries the overshoot into the next pass. A 100-frame clip at 90 that advances by 40
            // copies 90 to 99, then 0 to 29, and stands at 30.
            end -= clip->samples();
            clipFrame_ = 0.0;
        }
        return;
    }
    if (streamRate_ == 0) return;
    streamDebt_ += static_cast<double>(seconds) * streamRate_;
    // Frame times arrive as floats; a hair of slack keeps 0.01 s at 8 kHz at 80 frames.
    auto frames = static_cast<size_t>(streamDebt_ + 1e-3);
    // The rounding slack can take one frame more than is owed, so the debt is held at 0 or above.
    streamDebt_ = std::max(0.0, streamDebt_ - static_cast<double>(frames));
    size_t ch = static_cast<size_t>(streamChannels_);
    size_t available = queue_.size() / ch;
    size_t take = std::min(frames, available);
    std::vector<float> block(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(take * ch));
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(take * ch));
    Keep(block.data(), block.size());
    // Missing frames are counted and not owed: if 800 are due and 300 are queued, 500 go here and
    // samples that arrive late are not rushed through to catch up.
    underrun_ += static_cast<long long>(frames - take);
}

void AudioSource::Awake() {
    // The clip check spares a source meant for streaming the warning from Play; such a source has
    // to be started by code.
    if (playOnAwake && clip) Play();
}
void AudioSource::OnDisable() { Stop(); }
// Uses unscaled time, so slowing or stopping the game clock does not change the pace of the sound.
void AudioSource::Update() { Advance(Time::unscaledDeltaTime()); }

} // namespace engine
