/*
 * Drains the sources into the mixer after a frame, closes the mixer's frame, then renders just
 * enough to refill the device's queue. The sources are drained even when the queue is full, as
 * that check comes last.
 */
#include "engine/media/SceneSound.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioSource.h"

namespace engine {

SceneSound::SceneSound(std::unique_ptr<AudioDevice> device)
    : device_(std::move(device)), mixer_(AudioDevice::kSampleRate, AudioDevice::kChannels) {
    mix_.reserve(static_cast<size_t>(kLeadSeconds * AudioDevice::kSampleRate) * AudioDevice::kChannels);
    hook_ = Application::AddHook(FramePhase::PostFrame, [this] { Frame(); });
}

// The hook holds this object's address, so it must go before the members are destroyed.
SceneSound::~SceneSound() { Application::RemoveHook(hook_); }

void SceneSound::Frame() {
    for (AudioSource* source : FindObjectsOfType<AudioSource>()) {
        std::vector<float> played = source->TakePlayedSamples();
        const bool fromClip = source->clip != nullptr;
        const int channels = fromClip ? source->clip->channels() : source->streamChannels();
        const int rate = fromClip ? source->clip->frequency() : source->streamSampleRate();
        mixer_.Add(static_cast<uint64_t>(source->GetInstanceID()), played, channels, rate, source->GainAtListener());
    }
    mixer_.EndFrame();
    const size_t ch = AudioDevice::kChannels;
    const size_t lead = static_cast<size_t>(kLeadSeconds * AudioDevice::kSampleRate) * ch;
    const size_t queued = device_->queued();
    // Also keeps the unsigned subtraction below from wrapping.
    if (queued >= lead) return;
    // Whole frames only: with two channels, a lead of 9600 and 9001 queued, the 599 missing
    // samples become 598.
    mix_.resize((lead - queued) / ch * ch);
    mixer_.Render(mix_);
    device_->Write(mix_);
}

} // namespace engine
