// Voice through the room server: a synthetic tone from one attendee's
// recorder reaches listeners of its group and no one else.
#include <cmath>
#include <gtest/gtest.h>
#include <random>

#include "engine/media/AudioSource.h"
#include "engine/net/VoiceClient.h"
#include "support/NetFixture.h"

using namespace engine;

namespace {

// Adds voice clients to the rooms of NetFixture. Each is built on a room client that the fixture
// owns, so the two sets have to be torn down in order.
class VoiceTest : public nettest::NetFixture {
protected:
    // The vector holds pointers, so the reference returned here stays good when later calls make
    // it grow.
    VoiceClient& AddVoice(RoomClient& room) {
        voices.push_back(std::make_unique<VoiceClient>(room));
        return *voices.back();
    }
    // Pump steps the room clients and the server but knows nothing of the voice clients, so they
    // are serviced here, before and after it. The ten rounds are fixed, with no test for quiet;
    // connecting and joining take several exchanges.
    void PumpAll() {
        for (int i = 0; i < 10; ++i) {
            for (auto& v : voices) v->Service();
            Pump();
            for (auto& v : voices) v->Service();
        }
    }
    // Two attendees in one room, each with its voice connection joined.
    std::pair<VoiceClient&, VoiceClient&> TwoJoinedVoices() {
        auto& a = AddVoice(Joined());
        auto& b = AddVoice(Joined());
        a.ConnectAndJoin();
        b.ConnectAndJoin();
        PumpAll();
        return {a, b};
    }
    void TearDown() override {
        // Voice clients go first, because each was built on a room client that
        // NetFixture::TearDown destroys.
        voices.clear();
        NetFixture::TearDown();
    }
    // A listener: the speaker of `actor` on `voice`, with a buffer for its output.
    VoiceSpeaker* Speaker(VoiceClient& voice, int actor, std::shared_ptr<BufferedVoiceSink>& sink) {
        auto* go = GameObject::Create("Presence");
        // Inactive while it is set up, so the speaker has its actor, client and sink by the time
        // it becomes active.
        go->SetActive(false);
        auto* s = go->AddComponent<VoiceSpeaker>();
        s->SetActor(actor);
        s->SetClient(&voice);
        sink = std::make_shared<BufferedVoiceSink>();
        s->SetSink(sink);
        go->SetActive(true);
        return s;
    }
    // Root mean square as a fraction of full scale: a sine of amplitude 0.5 gives about 0.354.
    // Empty input gives 0 instead of a division by zero.
    static double Rms(const std::deque<int16_t>& samples) {
        double sum = 0;
        for (int16_t s : samples) sum += static_cast<double>(s) * s;
        return samples.empty() ? 0 : std::sqrt(sum / samples.size()) / 32768.0;
    }
    // Counts sign changes between neighbours, with zero taken as positive. A sine changes sign
    // twice a period, so its frequency is the count divided by twice the seconds.
    static int ZeroCrossings(const std::deque<int16_t>& samples) {
        int n = 0;
        for (size_t i = 1; i < samples.size(); ++i) n += (samples[i - 1] < 0) != (samples[i] < 0);
        return n;
    }
    std::vector<std::unique_ptr<VoiceClient>> voices;
};

TEST_F(VoiceTest, AToneReachesTheListenersOfItsGroupOnly) {
    // The order of joining matters: the speakers below listen for actor 1, which is roomA, the
    // first to join.
    auto& roomA = Joined("MEETING_ROOM3");
    auto& roomB = Joined("MEETING_ROOM3");
    auto& roomC = Joined("MEETING_ROOM3");
    auto& a = AddVoice(roomA);
    auto& b = AddVoice(roomB);
    auto& c = AddVoice(roomC);
    EXPECT_EQ(a.state(), ClientState::Idle);
    for (auto* v : {&a, &b, &c}) ASSERT_TRUE(v->ConnectAndJoin());
    // Groups are chosen before PumpAll has carried the join through, so an early choice has to
    // survive it.
    b.SetListenGroup(5);
    c.SetListenGroup(6);
    PumpAll();
    for (auto* v : {&a, &b, &c}) EXPECT_EQ(static_cast<int>(v->state()), 9);

    std::shared_ptr<BufferedVoiceSink> sinkB, sinkC;
    VoiceSpeaker* onB = Speaker(b, 1, sinkB);
    VoiceSpeaker* onC = Speaker(c, 1, sinkC);

    auto* recorder = GameObject::Create("Recorder")->AddComponent<VoiceRecorder>();
    recorder->SetClient(&a);
    recorder->SetSource(std::make_shared<ToneSource>(440.0, 0.5));
    recorder->interestGroup = 5;
    for (int i = 0; i < 25; ++i) { // half a second, a frame at a time
        recorder->Process(0.02);
        PumpAll();
    }
    EXPECT_TRUE(recorder->voiceDetected());
    EXPECT_EQ(a.stats().framesSent, 25u);
    EXPECT_TRUE(onB->isSpeaking());
    EXPECT_FALSE(onC->isSpeaking());
    EXPECT_TRUE(sinkC->samples().empty());
    // An ASSERT, since the tail below starts five frames in and would step past the end of a
    // shorter deque.
    ASSERT_EQ(sinkB->samples().size(), 25u * kVoiceFrameSamples);
    // Past the codec's start-up, the output is a 440 Hz tone of about the sent level.
    std::deque<int16_t> tail(sinkB->samples().begin() + 5 * kVoiceFrameSamples, sinkB->samples().end());
    // 20 of the 25 frames are left, at 20 ms each: 0.4 s.
    double seconds = static_cast<double>(tail.size()) / kVoiceSampleRate;
    // 440 Hz over 0.4 s crosses zero about 352 times, and 352 / 0.8 = 440. The 15 Hz allowed is 12
    // crossings.
    EXPECT_NEAR(ZeroCrossings(tail) / (2.0 * seconds), 440.0, 15.0);
    EXPECT_NEAR(Rms(tail), 0.5 / std::sqrt(2.0), 0.1);

    // Group 0 reaches every listener.
    recorder->interestGroup = 0;
    // One call covering 0.1 s yields five frames. C still listens to group 6 and its sink was
    // empty until now, so it holds exactly these five.
    recorder->Process(0.1);
    PumpAll();
    EXPECT_EQ(sinkC->samples().size(), 5u * kVoiceFrameSamples);
}

TEST_F(VoiceTest, SilenceAndTheTransmitSwitchSendNothing) {
    // The pair holds references, so a and b are the clients in voices, not copies, and &a can be
    // given to the recorder.
    auto [a, b] = TwoJoinedVoices();
    std::shared_ptr<BufferedVoiceSink> sink;
    Speaker(b, 1, sink);
    auto* recorder = GameObject::Create("Recorder")->AddComponent<VoiceRecorder>();
    recorder->SetClient(&a);
    recorder->SetSource(std::make_shared<SilenceSource>());
    recorder->Process(0.2);
    PumpAll();
    EXPECT_FALSE(recorder->voiceDetected());
    EXPECT_EQ(a.stats().framesSent, 0u);

    recorder->SetSource(std::make_shared<ToneSource>());
    recorder->transmitEnabled = false;
    recorder->Process(0.2);
    PumpAll();
    // Detection looks at the source whether or not the switch lets frames out, so the tone is
    // noticed though nothing is sent.
    EXPECT_TRUE(recorder->voiceDetected());
    EXPECT_FALSE(recorder->isTransmitting());
    EXPECT_TRUE(sink->samples().empty());
}

TEST_F(VoiceTest, VoiceFollowsTheRoomConnectionAndLeavesWithIt) {
    auto& room = Joined();
    auto& voice = AddVoice(room);
    auto& lonely = AddVoice(AddClient());
    EXPECT_FALSE(lonely.ConnectAndJoin()); // no room yet
    ASSERT_TRUE(voice.ConnectAndJoin());
    PumpAll();
    EXPECT_EQ(static_cast<int>(voice.state()), 9);
    // No call is made on the voice client here: leaving the room is enough to end its connection.
    room.LeaveRoom();
    PumpAll();
    EXPECT_EQ(static_cast<int>(voice.state()), 14);

    room.JoinOrCreateRoom("Lobby");
    PumpAll();
    // The same voice client connects again after it ended; state 14 does not use it up.
    ASSERT_TRUE(voice.ConnectAndJoin());
    PumpAll();
    EXPECT_EQ(static_cast<int>(voice.state()), 9);
    // Asked for directly, with the room still joined, the end is the same state as when the room
    // was left.
    voice.Disconnect();
    PumpAll();
    EXPECT_EQ(static_cast<int>(voice.state()), 14);
}

TEST_F(VoiceTest, WithoutASinkVoicePlaysThroughThePresenceAudioSource) {
    auto [a, b] = TwoJoinedVoices();
    auto* presence = GameObject::Create("IxoPlayer (Remote)");
    auto* source = presence->AddComponent<AudioSource>();
    // Off, so that if the source plays below, it is the arriving voice that started it.
    source->playOnAwake = false;
    auto* speaker = presence->AddComponent<VoiceSpeaker>();
    speaker->SetActor(1);
    speaker->SetClient(&b);
    auto* recorder = GameObject::Create("Recorder")->AddComponent<VoiceRecorder>();
    recorder->SetClient(&a);
    recorder->SetSource(std::make_shared<ToneSource>());
    recorder->Process(0.1);
    PumpAll();
    EXPECT_TRUE(source->isPlaying());
    // 0.1 s is five frames, 4800 samples; the exact count shows that none was lost or queued
    // twice.
    EXPECT_EQ(source->queuedSampleCount(), 5u * kVoiceFrameSamples);
    EXPECT_EQ(source->streamSampleRate(), kVoiceSampleRate);
}

TEST(VoiceSourceTest, WavFilesAreMixedToMonoAndResampledTo48k) {
    // 0.1 s of 24 kHz stereo 16-bit: left +1000, right +3000.
    std::vector<uint8_t> wav;
    // WAV numbers are little-endian; writing them byte by byte gives the same file on every host.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        wav.push_back(static_cast<uint8_t>(v));
        wav.push_back(static_cast<uint8_t>(v >> 8));
    };
    // 2400 frames at 24 kHz last 0.1 s; a frame is two channels of two bytes, so the data is 9600
    // bytes.
    const uint32_t frames = 2400, dataBytes = frames * 4;
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    u32(36 + dataBytes);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    // Format tag 1 is PCM. It sits at byte 20, which the test overwrites further down.
    u16(1);
    u16(2);
    u32(24000);
    u32(24000 * 4);
    u16(4);
    u16(16);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        u16(1000);
        u16(3000);
    }
    std::string error;
    auto source = WavFileSource::FromBytes(wav, false, &error);
    ASSERT_TRUE(source) << error;
    // 2400 mono samples at 24 kHz become 4800 at 48 kHz.
    EXPECT_EQ(source->sampleCount(), 4800u);
    std::vector<int16_t> out(6000);
    EXPECT_EQ(source->Read(out), 4800u);
    // (1000 + 3000) / 2 = 2000. The input is constant, so interpolation leaves it as it is.
    EXPECT_EQ(out[100], 2000);

    wav[20] = 3; // not PCM
    EXPECT_FALSE(WavFileSource::FromBytes(wav, false, &error));
    EXPECT_NE(error.find("PCM"), std::string::npos);
    EXPECT_FALSE(WavFileSource::Open("/nonexistent.wav", false, &error));
    std::vector<uint8_t> cut(wav.begin(), wav.begin() + 50);
    EXPECT_FALSE(WavFileSource::FromBytes(cut, false, &error));
}

// A mono 16-bit WAV at `rate` whose samples are `samples`.
std::vector<uint8_t> MonoWav(uint32_t rate, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> wav;
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) wav.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    auto u16 = [&](uint16_t v) {
        wav.push_back(static_cast<uint8_t>(v));
        wav.push_back(static_cast<uint8_t>(v >> 8));
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    u32(36 + dataBytes);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    // The cast keeps the bits of negative samples, which is how 16-bit PCM stores them.
    for (int16_t v : samples) u16(static_cast<uint16_t>(v));
    return wav;
}

// Read a block at a time, the samples are the file's, resampled by linear
// interpolation across block ends; a file over the length limit is refused.
TEST(WavFileSourceTest, StreamsInBlocksAndRefusesAFileOverTheLimit) {
    std::vector<int16_t> ramp(1000);
    // Runs from -15000 to 14970 in steps of 30. The arithmetic is unsigned and wraps for the first
    // 500 samples; narrowing to int16_t brings back the negative value.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 30 - 15000);
    const std::vector<uint8_t> wav = MonoWav(1000, ramp);
    // Tiny blocks put many block ends between two samples that are interpolated; 4096 takes the
    // whole file at once.
    for (size_t block : {size_t(2), size_t(3), size_t(7), size_t(4096)}) {
        SCOPED_TRACE(block);
        std::string error;
        auto source = WavFileSource::FromBytes(wav, false, &error, {1u << 20, block});
        ASSERT_TRUE(source) << error;
        ASSERT_EQ(source->sampleCount(), 48000u);
        std::vector<int16_t> out(48000);
        size_t got = 0;
        // Sizes go 1, 4, 13, 40 and so on, staying within 1 to 997, so no read asks for nothing.
        for (size_t n = 1; got < out.size(); n = n * 3 % 997 + 1) // reads of uneven sizes
            got += source->Read(std::span<int16_t>(out).subspan(got, std::min(n, out.size() - got)));
        // Each source sample spans 48 outputs. 7 shares no factor with 48, so every position
        // between two samples still gets checked.
        for (size_t i = 0; i < out.size(); i += 7) {
            const double pos = static_cast<double>(i) * 1000 / 48000;
            const auto k = static_cast<size_t>(pos);
            // For i = 49, pos is 1.0208, a is -14970 and c is -14940, giving -14969.375, rounded
            // to -14969. The last sample has no follower, so it stands in for its own.
            const double a = ramp[k], c = ramp[std::min<size_t>(k + 1, 999)];
            ASSERT_EQ(out[i], static_cast<int16_t>(std::lround(a + (c - a) * (pos - k)))) << i;
        }
        EXPECT_EQ(source->Read(out), 0u); // played once
    }
    std::string error;
    // 44 header bytes and 2000 of samples make 2044, so this limit is too small by a single byte.
    EXPECT_FALSE(WavFileSource::FromBytes(wav, false, &error, {wav.size() - 1}));
    EXPECT_EQ(error, "the file is 2044 bytes, over the 2043 bytes a voice file may have");
    EXPECT_EQ(engine::WavLimits{}.maxFileBytes, 256u << 20);
}

// However much is asked, however often: no more than the clock allows, and
// the wrapped tone goes on where it stopped.
TEST(VoiceSourceTest, ARealTimeSourceGivesOnlyWhatTheClockHasAllowed) {
    double now = 100.0;
    auto tone = std::make_shared<ToneSource>(440.0, 0.5);
    // The clock reads `now` by reference, so time moves only where the test moves it.
    RealTimeSource paced(tone, [&] { return now; });
    std::vector<int16_t> out(kVoiceSampleRate);
    EXPECT_EQ(paced.Read(out), 0u) << "the first read starts the clock";
    now += 0.01;
    EXPECT_EQ(paced.Read(out), 480u);
    EXPECT_EQ(paced.Read(out), 0u) << "asked again at the same time";
    // 0.5 s makes 24000 samples due; the next two reads share them.
    now += 0.5;
    EXPECT_EQ(paced.Read(std::span<int16_t>(out).first(1000)), 1000u) << "no more than asked";
    EXPECT_EQ(paced.Read(out), 24000u - 1000u) << "the rest of what was due";

    ToneSource unpaced(440.0, 0.5);
    std::vector<int16_t> expected(480 + 24000);
    unpaced.Read(expected);
    // The last read overwrote out from its start, so out begins at sample 480 + 1000 = 1480 of the
    // tone. Matching the unpaced tone from there shows that the empty reads skipped nothing.
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 23000),
              std::vector<int16_t>(expected.begin() + 1480, expected.end()));
}

TEST(VoiceCodecTest, ForeignPayloadsAreRefusedNotCrashedOn) {
    VoiceDecoder decoder;
    ASSERT_TRUE(decoder.ok());
    // A fixed seed gives the same payloads on every run, so a failure can be repeated.
    std::mt19937 rng(5);
    for (int i = 0; i < 2000; ++i) {
        std::vector<uint8_t> payload(1 + rng() % 200);
        for (auto& b : payload) b = static_cast<uint8_t>(rng());
        auto pcm = decoder.Decode(payload);
        // Random bytes may happen to decode, so both outcomes are accepted, but a decoded result
        // must be one full frame.
        if (pcm) {
            EXPECT_EQ(pcm->size(), static_cast<size_t>(kVoiceFrameSamples));
        }
    }
    // The same decoder has taken all 2000 payloads and must still be able to fill in a frame.
    EXPECT_EQ(decoder.Conceal().size(), static_cast<size_t>(kVoiceFrameSamples));
}

} // namespace
