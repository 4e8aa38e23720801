#pragma once
// Where sound is heard: one per scene, usually on the first-person camera.
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
    VQ_TYPE(AudioListener, Behaviour)

public:
    AudioListener() : Behaviour(false) {}
    AudioListener(const AudioListener&) = default;

    // The first active and enabled listener in search order, or null.
    static AudioListener* Current();

    // Master volume 0..1 and pause, for every source.
    static float volume();
    static void SetVolume(float value);
    static bool pause();
    static void SetPause(bool value);
};

} // namespace engine
