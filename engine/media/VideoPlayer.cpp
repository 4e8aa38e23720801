/*
 * Keeps a playback clock and a few state flags, and feeds pictures and sound from a VideoPlayback
 * to a texture and an audio source. Prepare opens the clip, Update waits for it and calls
 * FinishPrepare, and from then on Advance moves time_ and HandOver takes what is due at that
 * position. Code that jumps to another time sets time_ first and then calls Restart, which reseeks
 * the playback and clears queued sound. Requests made before the clip is ready wait in
 * playWhenPrepared_ and pendingSeek_.
 */
#include "engine/media/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/AvVideoDecoder.h"
#include "engine/media/VideoPlayback.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

VQ_DEFINE_TYPE(VideoPlayer)

namespace {
// Sound goes to the audio source this far ahead of its time (or two frames,
// when they are longer), so its stream never runs dry between frames.
constexpr double kSoundLead = 0.1;

struct Decoders {
    std::shared_ptr<VideoDecoder> decoder;
    VideoLimits limits;
};
// The decoder and limits are shared by all players. A world reset empties them, and the next call
// here makes a fresh AvVideoDecoder, so the decoder is set on every return.
Decoders& D() {
    static Decoders d;
    static const bool hook = [] {
        World::AddResetHook([] { d = Decoders{}; });
        return true;
    }();
    (void)hook;
    if (!d.decoder) d.decoder = std::make_shared<AvVideoDecoder>();
    return d;
}
} // namespace

void VideoPlayer::SetDecoder(std::shared_ptr<VideoDecoder> decoder) {
    if (decoder) D().decoder = std::move(decoder);
}
std::shared_ptr<VideoDecoder> VideoPlayer::decoder() { return D().decoder; }
VideoLimits& VideoPlayer::Limits() { return D().limits; }

// Copies settings and audio targets only: the copy starts unprepared at time 0 and without the
// event handlers. Its targets still name the original's sources until RemapReferences runs.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Behaviour(other), isLooping(other.isLooping), playOnAwake(other.playOnAwake),
      audioOutputMode(other.audioOutputMode), renderMode(other.renderMode), url_(other.url_),
      audioTargets_(other.audioTargets_) {}

// Defined here because the unique_ptr member needs the full VideoPlayback type, which the header
// only declares.
VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Register(TypeInfo& type) {
    type.Property("url", &VideoPlayer::url, &VideoPlayer::SetUrl);
    type.Field("isLooping", &VideoPlayer::isLooping);
    type.Field("playOnAwake", &VideoPlayer::playOnAwake);
    type.Method("Play", &VideoPlayer::Play);
    type.Method("Pause", &VideoPlayer::Pause);
    type.Method("Stop", &VideoPlayer::Stop);
    type.Method("Prepare", &VideoPlayer::Prepare);
}

void VideoPlayer::SetUrl(std::string value) {
    if (value == url_) return;
    // Stop comes while prepared_ still holds, since only then can it call Restart, which clears
    // the old clip's sound from the sources.
    Stop();
    url_ = std::move(value);
    prepared_ = preparing_ = false;
    playback_.reset();
    info_ = {};
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    // Set even with an empty URL, so that the next Update reaches FinishPrepare and the error is
    // reported there.
    preparing_ = true;
    // Without a target of its own the sound goes to the audio source beside the player.
    if (!audioTargets_.count(0))
        if (auto* own = GetComponent<AudioSource>()) SetTargetAudioSource(0, own);
    if (!url_.empty()) playback_ = std::make_unique<VideoPlayback>(decoder(), url_, Limits(), isLooping);
}

void VideoPlayer::FinishPrepare() {
    // Cleared before any handler runs, so an errorReceived handler can call Prepare or Play again.
    preparing_ = false;
    std::string error;
    std::optional<VideoInfo> info;
    if (playback_ && playback_->state() == VideoPlayback::State::Ready)
        info = playback_->info();
    else if (playback_)
        error = playback_->error();
    // Whatever the decoder, looping and seeking need a real length.
    if (info && (!(info->length > 0.0) || !std::isfinite(info->length) || !(info->frameRate > 0.0))) {
        // The tests are written as !(x > 0.0) because that is also true for NaN, which x <= 0.0
        // would let through.
        error = "clip has no length or frame rate";
        info.reset();
    }
    if (!info) {
        if (url_.empty()) error = "no url set";
        playback_.reset();
        std::string text = "VideoPlayer cannot play url : " + url_ + " (" + error + ")";
        Debug::LogError(text);
        playWhenPrepared_ = false;
        for (auto& fn : errorReceived) fn(*this, text);
        return;
    }
    info_ = *info;
    prepared_ = true;
    if (pendingSeek_) {
        time_ = std::clamp(*pendingSeek_, 0.0, info_.length);
        pendingSeek_.reset();
    }
    Restart();
    // Handlers run before the delayed start: one that calls Pause or Stop cancels it, and one that
    // calls Play turns the call below into a no-op.
    Raise(prepareCompleted);
    if (playWhenPrepared_) {
        playWhenPrepared_ = false;
        Play();
    }
}

void VideoPlayer::Restart() {
    // The round count goes back to 0 together with the seek; otherwise HandOver would ask for a
    // position whole clip lengths too far on.
    round_ = 0;
    if (playback_) playback_->Seek(time_, 0.0);
    if (audioOutputMode != VideoAudioOutputMode::AudioSource) return;
    for (auto& [track, ref] : audioTargets_)
        if (AudioSource* source = ref.get()) source->ClearQueue();
}

void VideoPlayer::Play() {
    if (!prepared_) {
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    if (playing_) return;
    // A clip that played out to its end starts over.
    if (time_ >= info_.length) {
        time_ = 0.0;
        Restart();
    }
    playing_ = started_ = true;
    RouteAudio(true);
    Raise(started);
}

void VideoPlayer::Pause() {
    // Also cancels a Play that is still waiting for preparation.
    playWhenPrepared_ = false;
    if (!playing_) return;
    playing_ = false;
    RouteAudio(false);
}

void VideoPlayer::Stop() {
    playWhenPrepared_ = false;
    if (playing_) RouteAudio(false);
    bool moved = time_ != 0.0;
    playing_ = started_ = false;
    time_ = 0.0;
    if (prepared_ && moved) Restart();
}

void VideoPlayer::SetTime(double seconds) {
    if (!std::isfinite(seconds)) return;
    if (!prepared_) {
        // The latest request wins. FinishPrepare clamps it once the length is known and raises no
        // seekCompleted for it.
        pendingSeek_ = seconds;
        return;
    }
    time_ = std::clamp(seconds, 0.0, info_.length);
    Restart();
    Raise(seekCompleted);
}

void VideoPlayer::SetTargetAudioSource(int track, AudioSource* source) {
    // A null source still makes an entry, and an entry for track 0 keeps Prepare from choosing the
    // player's own audio source.
    audioTargets_[track] = Ref<AudioSource>(source);
}
AudioSource* VideoPlayer::GetTargetAudioSource(int track) const {
    auto it = audioTargets_.find(track);
    return it == audioTargets_.end() ? nullptr : it->second.get();
}

void VideoPlayer::RemapReferences(const ObjectRemap& remap) {
    for (auto& [track, ref] : audioTargets_) remap(ref);
}

// A source with neither a clip nor a stream is not started here; HandOver starts it once the first
// samples are queued.
void VideoPlayer::RouteAudio(bool play) {
    if (audioOutputMode != VideoAudioOutputMode::AudioSource) return;
    for (auto& [track, ref] : audioTargets_) {
        AudioSource* source = ref.get();
        if (!source) continue;
        if (!play)
            source->Pause();
        else if (source->isPaused())
            source->UnPause();
        else if (!source->isPlaying() && (source->clip || source->streamSampleRate() != 0))
            source->Play();
    }
}

void VideoPlayer::Raise(std::vector<std::function<void(VideoPlayer&)>>& event) {
    auto copy = event; // a handler may add or remove handlers
    for (auto& fn : copy) fn(*this);
}

void VideoPlayer::Show(VideoUnit& picture) {
    if (!texture_ || texture_->width() != picture.width || texture_->height() != picture.height) {
        texture_ = std::make_shared<Texture2D>(picture.width, picture.height, TextureFormat::RGBA32, false);
        texture_->wrapMode = TextureWrapMode::Clamp;
        // The material still holds the old texture, so the new one has to be assigned again below.
        textureShown_ = false;
    }
    texture_->SetPixels32(picture.pixels);
    texture_->Apply(false);
    if (renderMode == VideoRenderMode::MaterialOverride && !textureShown_) {
        if (auto* renderer = GetComponent<Renderer>())
            if (auto material = renderer->material()) material->SetMainTexture(texture_);
        textureShown_ = true;
    }
}

void VideoPlayer::HandOver() {
    if (!prepared_ || !playback_) return;
    playback_->SetLooping(isLooping);
    // The position runs on across loops: with round_ at 2 in a 10 s clip and time_ at 3 s it is 23
    // s.
    const double position = static_cast<double>(round_) * info_.length + time_;
    VideoUnit picture;
    // Pictures are taken while paused too, so a seek made then can still change the texture.
    if (playback_->TakePicture(position, picture)) Show(picture);
    if (!playing_) return;
    std::vector<float> samples;
    // With frames of 0.016 s the lead is 0.1 s; with frames of 0.08 s it is 0.16 s.
    playback_->TakeSound(position + std::max(kSoundLead, 2.0 * lastStep_), samples);
    if (samples.empty() || audioOutputMode != VideoAudioOutputMode::AudioSource) return;
    AudioSource* source = GetTargetAudioSource(0);
    if (!source) return;
    // A source that does not play (disabled) keeps at most two seconds.
    const size_t most = static_cast<size_t>(info_.audioSampleRate) * static_cast<size_t>(info_.audioChannels) * 2;
    if (source->queuedSampleCount() > most) return;
    if (source->QueueSamples(samples, info_.audioChannels, info_.audioSampleRate) && !source->isPlaying() &&
        !source->isPaused())
        source->Play();
}

void VideoPlayer::Awake() {
    if (playOnAwake && !url_.empty()) Play();
}
void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Update() {
    // Preparation asked for in one frame completes in a later frame's update,
    // once the clip is open (the next one for decoders read on the frame thread).
    if (preparing_) {
        if (!playback_ || playback_->state() != VideoPlayback::State::Opening) FinishPrepare();
        if (prepared_) HandOver();
        return;
    }
    Advance(Time::unscaledDeltaTime());
}

void VideoPlayer::Advance(double seconds) {
    if (seconds > 0.0) lastStep_ = seconds;
    if (playing_ && seconds > 0.0) {
        time_ += seconds;
        if (time_ >= info_.length) {
            if (isLooping) {
                // One long step can pass the end several times: 30.5 s in a 10 s clip gives 3
                // rounds with 0.5 s left, and loopPointReached is raised once. FinishPrepare has
                // made sure that the length is above 0.
                const double rounds = std::floor(time_ / info_.length);
                time_ -= rounds * info_.length;
                round_ += static_cast<long long>(rounds);
                Raise(loopPointReached);
            } else {
                // Plays out to the end and stays there.
                time_ = info_.length;
                // Cleared before the event, so a handler can call Play, which finds time_ at the
                // end and starts over.
                playing_ = false;
                RouteAudio(false);
                Raise(loopPointReached);
            }
        }
    }
    HandOver();
}

} // namespace engine
