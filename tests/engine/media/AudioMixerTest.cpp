#include "engine/media/AudioMixer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr int kRate = 48000;

// `seconds` of a sine of `hz` at `amplitude`, interleaved over `channels`.
std::vector<float> Tone(double hz, double seconds, int rate, int channels, double amplitude, double& phase) {
    std::vector<float> out;
    const auto frames = static_cast<size_t>(std::lround(seconds * rate));
    for (size_t i = 0; i < frames; ++i) {
        const auto v = static_cast<float>(amplitude * std::sin(phase));
        phase += 2 * std::numbers::pi * hz / rate;
        for (int c = 0; c < channels; ++c) out.push_back(v);
    }
    return out;
}

// Left channel of stereo output.
std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> out;
    for (size_t i = 0; i < stereo.size(); i += 2) out.push_back(stereo[i]);
    return out;
}

double Frequency(const std::vector<float>& mono, int rate) {
    int crossings = 0;
    for (size_t i = 1; i < mono.size(); ++i) crossings += (mono[i - 1] < 0) != (mono[i] < 0);
    return crossings / 2.0 * rate / static_cast<double>(mono.size());
}

float Peak(const std::vector<float>& mono) {
    float most = 0;
    for (float s : mono) most = std::max(most, std::fabs(s));
    return most;
}

// The largest step between neighbours: a block seam shows up as a jump.
float LargestStep(const std::vector<float>& mono) {
    float most = 0;
    for (size_t i = 1; i < mono.size(); ++i) most = std::max(most, std::fabs(mono[i] - mono[i - 1]));
    return most;
}

struct Format {
    int rate, channels;
};

class MixerFormats : public ::testing::TestWithParam<Format> {};

// A tone handed over a frame at a time comes out at its pitch and gain, with
// no seam between blocks, whatever rate and channel count it was played at.
TEST_P(MixerFormats, ATonePlayedFrameByFrameKeepsItsPitchGainAndContinuity) {
    const Format f = GetParam();
    AudioMixer mixer(kRate, 2);
    double phase = 0;
    for (int frame = 0; frame < 20; ++frame) {
        mixer.Add(1, Tone(440, 1.0 / 60, f.rate, f.channels, 0.8, phase), f.channels, f.rate, 0.5f);
        mixer.EndFrame();
    }
    std::vector<float> heard(2 * mixer.queuedFrames());
    mixer.Render(heard);
    std::vector<float> left = Left(heard);
    EXPECT_NEAR(Frequency(left, kRate), 440.0, 5.0);
    EXPECT_NEAR(Peak(left), 0.4f, 0.02f);
    // A 440 Hz sine at 0.4 moves at most 2π·440/48000·0.4 ≈ 0.023 per sample.
    EXPECT_LT(LargestStep(left), 0.03f);
    EXPECT_EQ(heard[0], heard[1]) << "both output channels carry the mix";
}

INSTANTIATE_TEST_SUITE_P(Rates, MixerFormats,
                         ::testing::Values(Format{48000, 1}, Format{48000, 2}, Format{44100, 2}, Format{16000, 1},
                                           Format{8000, 1}),
                         [](const auto& info) {
                             return std::to_string(info.param.rate) + "Hz" + std::to_string(info.param.channels) + "ch";
                         });

TEST(AudioMixer, SourcesAddUpEachAtItsOwnPaceAndSilenceFillsTheRest) {
    AudioMixer mixer(kRate, 2);
    const std::vector<float> ones(kRate / 100, 1.0f);
    // One source gives 10 ms, the other nothing this frame and 10 ms the next:
    // both start at the start of their own queue.
    mixer.Add(1, ones, 1, kRate, 0.25f);
    mixer.Add(2, {}, 1, kRate, 0.5f);
    mixer.EndFrame();
    mixer.Add(2, ones, 1, kRate, 0.5f);
    mixer.EndFrame();
    std::vector<float> out(2 * kRate / 50); // 20 ms
    mixer.Render(out);
    EXPECT_NEAR(out[2 * 10], 0.75f, 1e-4f);                // both
    EXPECT_NEAR(out[2 * (kRate / 100 + 10)], 0.0f, 1e-6f); // both ran dry
    EXPECT_EQ(mixer.queuedFrames(), 0u);
}

TEST(AudioMixer, AGainChangeRampsAcrossTheBlockInsteadOfStepping) {
    AudioMixer mixer(kRate, 1);
    const std::vector<float> ones(480, 1.0f);
    mixer.Add(1, ones, 1, kRate, 1.0f);
    mixer.Add(1, ones, 1, kRate, 0.0f); // the listener walked out of range
    std::vector<float> out(960);
    mixer.Render(out);
    EXPECT_NEAR(out[479], 1.0f, 1e-4f);
    EXPECT_NEAR(out[480 + 240], 0.5f, 0.01f);
    EXPECT_LT(out[959], 0.01f);
}

TEST(AudioMixer, ASourceAheadOfTheDeviceKeepsOnlyTheNewestHalfSecond) {
    AudioMixer mixer(kRate, 1);
    std::vector<float> twoSeconds(2 * kRate, 0.0f);
    std::fill(twoSeconds.end() - kRate / 2, twoSeconds.end(), 1.0f); // the newest half second
    mixer.Add(1, twoSeconds, 1, kRate, 1.0f);
    EXPECT_EQ(mixer.queuedFrames(), static_cast<size_t>(kRate / 2));
    std::vector<float> out(10);
    mixer.Render(out);
    EXPECT_NEAR(out[5], 1.0f, 1e-4f);
}

TEST(AudioMixer, AGoneSourceIsForgottenOnceItsQueueHasPlayed) {
    AudioMixer mixer(kRate, 1);
    const std::vector<float> ones(100, 1.0f);
    mixer.Add(7, ones, 1, kRate, 1.0f);
    mixer.EndFrame();
    mixer.EndFrame(); // not added this frame: it is gone, but 100 samples remain
    std::vector<float> out(50);
    mixer.Render(out);
    EXPECT_NEAR(out[49], 1.0f, 1e-4f);
    mixer.Render(out);
    mixer.EndFrame();
    EXPECT_EQ(mixer.queuedFrames(), 0u);
    // A new source with the same id starts fresh (no ramp from the old gain).
    mixer.Add(7, ones, 1, kRate, 0.5f);
    mixer.Render(out);
    EXPECT_NEAR(out[0], 0.5f, 1e-4f);
}

} // namespace
} // namespace engine
