/*
 * Tests decoding of WAV data into clips and playback through audio sources. Wav assembles files in
 * memory, so each decoding test states its exact bytes. The source tests drive time by hand,
 * through Application::RunFrame or Advance, and then collect what was played with
 * TakePlayedSamples, so sample counts can be checked exactly without an audio device.
 */
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

// Builds a WAV file with the plain 44-byte header in front of the data. Arguments are written
// unchecked, which lets tests make headers a decoder has to refuse. Format 1 is integer PCM and 3
// is float.
std::vector<std::uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    auto put32 = [&](std::uint32_t v) {
        // WAV numbers are little-endian, so the low byte goes first.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](int v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own eight leading bytes: 44 - 8 = 36, plus the data.
    put32(static_cast<std::uint32_t>(36 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(format);
    put16(channels);
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    // Bytes per frame over all channels: 2 channels of 16 bits make 4.
    put16(channels * bits / 8);
    put16(bits);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(AudioClipTest, DecodesPcmDepthsAndFloat) {
    // Little-endian 0x4000 is 16384, and 16384 / 32768 = 0.5; 0x8000 is the lowest value, -1.
    // Eight bytes hold two stereo frames, and samples() counts frames, not single values.
    auto c16 = AudioClip::FromWav(Wav(1, 2, 8000, 16, {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x00, 0x80}), "s16");
    ASSERT_TRUE(c16);
    EXPECT_EQ(c16->channels(), 2);
    EXPECT_EQ(c16->samples(), 2);
    EXPECT_FLOAT_EQ(c16->data()[0], 0.5f);
    EXPECT_FLOAT_EQ(c16->data()[1], -0.5f);
    EXPECT_FLOAT_EQ(c16->data()[3], -1.0f);
    // 8-bit WAV is unsigned with silence at 128: 0 becomes -1, and (192 - 128) / 128 = 0.5.
    auto c8 = AudioClip::FromWav(Wav(1, 1, 8000, 8, {128, 0, 192}), "u8");
    ASSERT_TRUE(c8);
    EXPECT_FLOAT_EQ(c8->data()[1], -1.0f);
    EXPECT_FLOAT_EQ(c8->data()[2], 0.5f);
    // The top byte carries the sign: 0xC00000 is -4194304, and divided by 8388608 that is -0.5.
    // Without sign extension it would come out positive.
    auto c24 = AudioClip::FromWav(Wav(1, 1, 8000, 24, {0x00, 0x00, 0xC0}), "s24");
    ASSERT_TRUE(c24);
    EXPECT_FLOAT_EQ(c24->data()[0], -0.5f);
    float f = 0.25f;
    std::vector<std::uint8_t> fb(4);
    std::memcpy(fb.data(), &f, 4);
    auto cf = AudioClip::FromWav(Wav(3, 1, 48000, 32, fb), "f32");
    ASSERT_TRUE(cf);
    EXPECT_FLOAT_EQ(cf->data()[0], 0.25f);
    EXPECT_FLOAT_EQ(cf->length(), 1.0f / 48000);
}

TEST(AudioClipTest, RefusesBrokenData) {
    LogCapture log;
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav(std::vector<std::uint8_t>{'R', 'I', 'F', 'F'}, "short", &error));
    EXPECT_NE(error.find("RIFF"), std::string::npos);
    EXPECT_FALSE(AudioClip::FromWav(Wav(2, 1, 8000, 4, {0, 0}), "adpcm", &error));
    EXPECT_FALSE(AudioClip::FromWav(Wav(1, 0, 8000, 16, {0, 0}), "nochannels", &error));
    EXPECT_FALSE(AudioClip::FromWav(Wav(1, 1, 8000, 16, {}), "empty", &error));
    auto cut = Wav(1, 1, 8000, 16, {1, 0, 2, 0, 3, 0});
    // The header still promises six bytes while four remain, enough for two 16-bit mono samples.
    cut.resize(cut.size() - 2);
    auto kept = AudioClip::FromWav(cut, "cut");
    ASSERT_TRUE(kept) << "a data chunk cut short keeps its whole frames";
    EXPECT_EQ(kept->samples(), 2);
    EXPECT_FALSE(AudioClip::LoadWavFile("/nonexistent/file.wav", &error));
}

class AudioSourceTest : public vqtest::WorldTest {
protected:
    AudioSource* MakeSource(Vector3 at = Vector3::zero) {
        auto* go = GameObject::Create("Speaker");
        go->transform()->SetPosition(at);
        return go->AddComponent<AudioSource>();
    }
};

TEST_F(AudioSourceTest, LinearRollOffGainByDistance) {
    AudioSource* s = MakeSource();
    s->rolloffMode = AudioRolloffMode::Linear;
    s->SetSpatialBlend(1.0f);
    s->SetMinDistance(0.0f);
    s->SetMaxDistance(3.0f);
    s->SetVolume(0.8f);
    struct Case {
        float distance, gain;
    };
    // With min 0 and max 3 the gain falls in a straight line: at 1.5 it is 0.8 * (1 - 1.5 / 3) =
    // 0.4. Beyond the max it stays at zero, and a negative distance counts as full gain.
    for (auto c : {Case{0, 0.8f}, Case{1.5f, 0.4f}, Case{2.25f, 0.2f}, Case{3, 0}, Case{10, 0}, Case{-1, 0.8f}})
        EXPECT_NEAR(s->GainAtDistance(c.distance), c.gain, 1e-6f) << c.distance;
    // The fall now starts at 1, so 2 is the midpoint between min and max.
    s->SetMinDistance(1.0f);
    EXPECT_FLOAT_EQ(s->GainAtDistance(1.0f), 0.8f) << "full gain up to the min distance";
    EXPECT_FLOAT_EQ(s->GainAtDistance(2.0f), 0.4f);
    s->SetSpatialBlend(0.0f);
    EXPECT_FLOAT_EQ(s->GainAtDistance(100.0f), 0.8f) << "2D ignores distance";
    // At distance 3 the spatial half is silent and the flat half remains: 0.8 * 0.5 = 0.4.
    s->SetSpatialBlend(0.5f);
    EXPECT_FLOAT_EQ(s->GainAtDistance(3.0f), 0.4f) << "half flat, half by distance";
    s->SetMinDistance(5.0f);
    EXPECT_FLOAT_EQ(s->GainAtDistance(4.0f), 0.8f) << "max below min: full inside min";
    s->mute = true;
    EXPECT_EQ(s->GainAtDistance(0.0f), 0.0f);
}

TEST_F(AudioSourceTest, LogarithmicRollOffAndListener) {
    // The roll-off mode is left at its default here, and the expected gains are min distance over
    // distance: 1/2 at 2, and 1/8 from the max distance of 8 onwards.
    AudioSource* s = MakeSource({0, 0, 4});
    s->SetSpatialBlend(1.0f);
    s->SetMinDistance(1.0f);
    s->SetMaxDistance(8.0f);
    EXPECT_FLOAT_EQ(s->GainAtDistance(2.0f), 0.5f);
    EXPECT_FLOAT_EQ(s->GainAtDistance(16.0f), 0.125f) << "held at its max-distance value";
    EXPECT_EQ(s->GainAtListener(), 0.0f) << "no listener";
    GameObject::Create("Camera")->AddComponent<AudioListener>();
    // The listener's object was given no position, and the source 4 units along z is heard at 1/4.
    EXPECT_FLOAT_EQ(s->GainAtListener(), 0.25f);
    // The listener volume is set through a static function and multiplies the source's gain: 0.25
    // * 0.5 = 0.125.
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(s->GainAtListener(), 0.125f);
}

TEST_F(AudioSourceTest, StreamedPcmPlaysWithTheFrameClock) {
    AudioSource* s = MakeSource();
    std::vector<float> block(160);
    // Each sample holds its own index, so the values played show which part of the stream was
    // taken.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<float>(i);
    ASSERT_TRUE(s->QueueSamples(block, 1, 8000));
    LogCapture log;
    EXPECT_FALSE(s->QueueSamples(block, 2, 8000)) << "format fixed by the first block";
    EXPECT_FALSE(s->QueueSamples(std::vector<float>(3), 2, 8000)) << "partial frame";
    s->Play();
    Application::RunFrame(0.01f); // 80 frames
    auto played = s->TakePlayedSamples();
    ASSERT_EQ(played.size(), 80u);
    EXPECT_EQ(played.front(), 0.0f);
    EXPECT_EQ(played.back(), 79.0f);
    Application::RunFrame(0.02f); // wants 160, 80 left
    EXPECT_EQ(s->TakePlayedSamples().size(), 80u);
    // The missing 80 frames are counted as an underrun and are not padded into the played samples.
    EXPECT_EQ(s->underrunFrames(), 80);
    EXPECT_TRUE(s->isPlaying()) << "a stream keeps playing through a gap";
    // Taking the samples also empties the store, so a second call finds nothing.
    EXPECT_TRUE(s->TakePlayedSamples().empty());
}

TEST_F(AudioSourceTest, ClipPlaysToItsEndOrLoops) {
    // 100 samples at 1000 Hz last 0.1 s.
    auto clip = AudioClip::Create("beep", 100, 1, 1000);
    AudioSource* s = MakeSource();
    s->clip = clip;
    s->Play();
    s->Advance(0.06f);
    // Together the two steps ask for 120 samples; the clip stops at its end after 100.
    s->Advance(0.06f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->TakePlayedSamples().size(), 100u);
    s->loop = true;
    s->Play();
    // 250 samples are two and a half rounds of the clip, which leaves the position at 0.05 s.
    s->Advance(0.25f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.05f, 1e-4f);
    EXPECT_EQ(s->TakePlayedSamples().size(), 250u);
    // Times are clamped to the clip: below zero gives the start, while past the end or NaN gives
    // the end.
    for (auto [asked, got] : {std::pair{0.03f, 0.03f}, {-1.0f, 0.0f}, {5.0f, 0.1f}, {NAN, 0.1f}}) {
        s->SetTime(asked);
        EXPECT_NEAR(s->time(), got, 1e-4f) << asked;
    }
    s->Advance(0.01f);
    EXPECT_TRUE(s->isPlaying()) << "a looping clip set to its end wraps";
}

TEST_F(AudioSourceTest, PlayOnAwakeAndNothingToPlay) {
    auto* go = GameObject::Create("Quiet");
    // The object is inactive while the source is set up, so the clip is already in place when
    // activation triggers play-on-awake, which is on unless switched off.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClip::Create("c", 10, 1, 1000);
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    AudioSource* empty = MakeSource();
    LogCapture log;
    // With neither a clip nor queued samples, Play logs a message and leaves the source stopped.
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_FALSE(log.entries().empty());
}

} // namespace
} // namespace engine
