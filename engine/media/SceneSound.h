#pragma once
// Plays the scene's sound: after each frame, every audio source's newly
// played samples go to the mixer with the source's gain toward the listener
// (volume, spatial blend, roll-off, master volume), and the mix tops up the
// output device's ring to a short lead.
#include <memory>
#include <vector>

#include "engine/media/AudioDevice.h"
#include "engine/media/AudioMixer.h"

namespace engine {

class SceneSound {
public:
    explicit SceneSound(std::unique_ptr<AudioDevice> device);
    ~SceneSound();
    SceneSound(const SceneSound&) = delete;
    SceneSound& operator=(const SceneSound&) = delete;

    // The post-frame step; the constructor hooks it into the frame loop.
    void Frame();

    // What is kept queued for the device: enough to ride out a slow frame.
    static constexpr double kLeadSeconds = 0.1;

private:
    std::unique_ptr<AudioDevice> device_;
    AudioMixer mixer_;
    std::vector<float> mix_;
    int hook_ = 0;
};

} // namespace engine
