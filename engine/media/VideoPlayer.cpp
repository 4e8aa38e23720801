#include "engine/media/VideoPlayer.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"

namespace engine {

VQ_DEFINE_TYPE(VideoPlayer)

namespace {
struct Decoders {
    std::shared_ptr<VideoDecoder> decoder;
    VideoCatalog* catalog = nullptr;
};
Decoders& D() {
    static Decoders d;
    static const bool hook = [] {
        World::AddResetHook([] { d = Decoders{}; });
        return true;
    }();
    (void)hook;
    if (!d.decoder) {
        auto catalog = std::make_shared<VideoCatalog>();
        d.catalog = catalog.get();
        d.decoder = std::move(catalog);
    }
    return d;
}
} // namespace

std::optional<VideoInfo> VideoCatalog::Open(std::string_view url, std::string& error) {
    auto it = clips_.find(url);
    if (it == clips_.end()) {
        error = "no clip at " + std::string(url);
        return std::nullopt;
    }
    if (!(it->second.length > 0.0) || !(it->second.frameRate > 0.0)) {
        error = "clip at " + std::string(url) + " has no length or frame rate";
        return std::nullopt;
    }
    return it->second;
}

void VideoPlayer::SetDecoder(std::shared_ptr<VideoDecoder> decoder) {
    if (!decoder) return;
    Decoders& d = D();
    d.decoder = std::move(decoder);
    d.catalog = dynamic_cast<VideoCatalog*>(d.decoder.get());
}
VideoDecoder& VideoPlayer::decoder() { return *D().decoder; }
VideoCatalog* VideoPlayer::catalog() { return D().catalog; }

VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Behaviour(other), isLooping(other.isLooping), playOnAwake(other.playOnAwake),
      audioOutputMode(other.audioOutputMode), url_(other.url_), audioTargets_(other.audioTargets_) {}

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
    Stop();
    url_ = std::move(value);
    prepared_ = preparing_ = false;
    info_ = {};
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    preparing_ = true;
}

void VideoPlayer::FinishPrepare() {
    preparing_ = false;
    std::string error;
    auto info = url_.empty() ? std::nullopt : decoder().Open(url_, error);
    // Whatever the decoder, looping and seeking need a real length.
    if (info && (!(info->length > 0.0) || !std::isfinite(info->length) || !(info->frameRate > 0.0))) {
        error = "clip has no length or frame rate";
        info.reset();
    }
    if (!info) {
        if (url_.empty()) error = "no url set";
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
    Raise(prepareCompleted);
    if (playWhenPrepared_) {
        playWhenPrepared_ = false;
        Play();
    }
}

void VideoPlayer::Play() {
    if (!prepared_) {
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    if (playing_) return;
    // A clip that played out to its end starts over.
    if (time_ >= info_.length) time_ = 0.0;
    playing_ = started_ = true;
    RouteAudio(true);
    Raise(started);
}

void VideoPlayer::Pause() {
    playWhenPrepared_ = false;
    if (!playing_) return;
    playing_ = false;
    RouteAudio(false);
}

void VideoPlayer::Stop() {
    playWhenPrepared_ = false;
    if (playing_) RouteAudio(false);
    playing_ = started_ = false;
    time_ = 0.0;
}

void VideoPlayer::SetTime(double seconds) {
    if (!std::isfinite(seconds)) return;
    if (!prepared_) {
        pendingSeek_ = seconds;
        return;
    }
    time_ = std::clamp(seconds, 0.0, info_.length);
    Raise(seekCompleted);
}

void VideoPlayer::SetTargetAudioSource(int track, AudioSource* source) {
    audioTargets_[track] = Ref<AudioSource>(source);
}
AudioSource* VideoPlayer::GetTargetAudioSource(int track) const {
    auto it = audioTargets_.find(track);
    return it == audioTargets_.end() ? nullptr : it->second.get();
}

void VideoPlayer::RemapReferences(const ObjectRemap& remap) {
    for (auto& [track, ref] : audioTargets_) remap(ref);
}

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

void VideoPlayer::Awake() {
    if (playOnAwake && !url_.empty()) Play();
}
void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Update() {
    // Preparation asked for in one frame completes in the next frame's update.
    if (preparing_) {
        FinishPrepare();
        return;
    }
    Advance(Time::unscaledDeltaTime());
}

void VideoPlayer::Advance(double seconds) {
    if (!playing_ || seconds <= 0.0) return;
    time_ += seconds;
    if (time_ < info_.length) return;
    if (isLooping) {
        time_ = std::fmod(time_, info_.length);
        Raise(loopPointReached);
        return;
    }
    // Plays out to the end and stays there.
    time_ = info_.length;
    playing_ = false;
    RouteAudio(false);
    Raise(loopPointReached);
}

} // namespace engine
