/*
 * Moves samples from SDL's audio thread into a ring that the reader drains. Each successful Open
 * holds one start of SDL's audio subsystem, which the destructor gives back; a failure after the
 * start gives it back at once.
 */
#include "engine/media/Microphone.h"

#include <SDL.h>

#include "engine/media/SdlAudio.h"

namespace engine {

// Half a second: what the recorder has not taken by then is dropped.
Microphone::Microphone() : ring_(kSampleRate / 2) {}

std::unique_ptr<Microphone> Microphone::Open(std::string& error) {
    if (!StartSdlAudio(error)) return nullptr;
    if (SDL_GetNumAudioDevices(1) <= 0) {
        error = "no capture device";
        StopSdlAudio();
        return nullptr;
    }
    std::unique_ptr<Microphone> mic(new Microphone());
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 960;
    want.callback = &Microphone::Callback;
    // SDL keeps this raw pointer for the callback, so the object must stay at one address until
    // the device is closed.
    want.userdata = mic.get();
    mic->device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (mic->device_ == 0) {
        error = SDL_GetError();
        StopSdlAudio();
        return nullptr;
    }
    if (const char* name = SDL_GetAudioDeviceName(0, 1)) mic->name_ = name;
    SDL_PauseAudioDevice(mic->device_, 0);
    return mic;
}

Microphone::~Microphone() {
    // Zero means Open failed and has already stopped the subsystem; a second stop would unbalance
    // SDL's count.
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    StopSdlAudio();
}

void Microphone::Callback(void* self, unsigned char* stream, int bytes) {
    auto* mic = static_cast<Microphone*>(self);
    mic->ring_.Write(std::span<const int16_t>(reinterpret_cast<const int16_t*>(stream),
                                              static_cast<size_t>(bytes) / sizeof(int16_t)));
}

} // namespace engine
