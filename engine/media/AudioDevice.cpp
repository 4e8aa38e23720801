/*
 * Opens SDL's default output and feeds it from a sample ring. Callers of Write fill the ring while
 * SDL's audio thread empties it through Callback, so the ring is the state the two sides share.
 */
#include "engine/media/AudioDevice.h"

#include <SDL.h>
#include <cstring>

#include "engine/media/SdlAudio.h"

namespace engine {

// A quarter second of output: the frame loop keeps it topped up.
AudioDevice::AudioDevice() : ring_(static_cast<size_t>(kSampleRate / 4 * kChannels)) {}

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string& error) {
    if (!StartSdlAudio(error)) return nullptr;
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = &AudioDevice::Callback;
    // SDL keeps this raw pointer, so the object must stay at one address until the device is
    // closed.
    want.userdata = device.get();
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->device_ == 0) {
        error = SDL_GetError();
        // device_ is still 0, so the destructor returns early and does not stop SDL audio a second
        // time.
        StopSdlAudio();
        return nullptr;
    }
    if (const char* name = SDL_GetCurrentAudioDriver()) device->driver_ = name;
    // SDL opens a device paused; the callback starts running after this.
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    StopSdlAudio();
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    std::span<float> out(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
    const size_t got = device->ring_.Read(out);
    std::memset(out.data() + got, 0, (out.size() - got) * sizeof(float));
}

} // namespace engine
