// Clips decoded for real: the sample site's booth clip (4 s, 320 × 180 at 25
// pictures a second, red turning blue, a 440 Hz tone), read from its file and
// over HTTP, and pictures and sound handed over as the clock says.
#include <chrono>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Texture.h"
#include "support/LocalHttpServer.h"
#include "support/StillVideoDecoder.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

// The path comes from a macro that has to expand to a string.
const std::string kClip = VQ_SAMPLE_CLIP;

// Binary mode keeps the bytes unchanged. A file that can't be opened gives an empty string, not an
// error, so a caller has to check the size.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A player with its sound routed to an audio source. Two clocks are at work: the clip's time moves
// by what RunFrame is given, while the decoder needs real time. The helpers therefore mix frames
// with short sleeps, and tests wait for a condition instead of assuming a picture is there after a
// fixed number of frames.
class VideoDecodingTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto* go = GameObject::Create("Screen");
        // Activated at the end, once play-on-awake is off and the sound target is set, so the
        // components wake up fully configured.
        go->SetActive(false);
        player = go->AddComponent<VideoPlayer>();
        player->playOnAwake = false;
        speaker = go->AddComponent<AudioSource>();
        speaker->playOnAwake = false;
        player->SetTargetAudioSource(0, speaker);
        go->SetActive(true);
    }
    // Frames without time until `done`, for at most five seconds of waiting on the decoder.
    template <class F>
    bool Until(F done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            Application::RunFrame(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Asked once more, so the effect of the last frame still counts.
        return done();
    }
    bool Prepared() {
        player->Prepare();
        return Until([&] { return player->isPrepared(); });
    }
    // Plays `seconds` in 20 ms frames, each given the decoder's time.
    void PlayFor(double seconds) {
        // Adding 0.02 repeatedly drifts a little; the small slack keeps 0.2 s at ten frames when
        // the sum ends just short of it.
        for (double t = 0; t < seconds - 1e-9; t += 0.02) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Application::RunFrame(0.02f);
        }
    }
    Color Centre() {
        auto texture = player->texture();
        // Before the first picture there is no texture, so polling gets a plain colour instead of
        // following a null.
        return texture ? texture->GetPixel(texture->width() / 2, texture->height() / 2) : Color::clear;
    }
    // Waits for the picture due now to arrive.
    Color CentreOnce(bool (*ok)(const Color&)) {
        // The outcome of the wait is ignored on purpose: after a timeout the last colour is
        // returned, and the caller's check fails with that value to show.
        Until([&] { return ok(Centre()); });
        return Centre();
    }
    VideoPlayer* player = nullptr;
    AudioSource* speaker = nullptr;
};

bool Reddish(const Color& c) { return c.r > 0.6f && c.b < 0.3f; }
// Compares the channels instead of asking for pure blue, since the clip turns from red to blue and
// may still hold some red.
bool Bluish(const Color& c) { return c.b > c.r + 0.1f; }

TEST_F(VideoDecodingTest, TheClipsOwnLengthRateAndSizeFromItsFileAndOverHttp) {
    vqtest::LocalHttpServer server;
    const std::string bytes = ReadAll(kClip);
    // Stops here if the clip was not read, rather than serving an empty reply.
    ASSERT_GT(bytes.size(), 10000u);
    server.http().Get("/clip.mp4",
                      [&](const httplib::Request&, httplib::Response& res) { res.set_content(bytes, "video/mp4"); });
    ASSERT_TRUE(server.Start());
    // One player takes a bare path, a file URL and an HTTP address in turn, and has to report the
    // same figures for each.
    for (const std::string& url : {kClip, "file://" + kClip, server.Url("/clip.mp4")}) {
        player->SetUrl(url);
        ASSERT_TRUE(Prepared()) << url;
        EXPECT_NEAR(player->length(), 4.0, 0.1) << url;
        EXPECT_DOUBLE_EQ(player->frameRate(), 25.0) << url;
        EXPECT_EQ(player->width(), 320) << url;
        EXPECT_EQ(player->height(), 180) << url;
        EXPECT_TRUE(Reddish(CentreOnce(Reddish))) << url << ": the first picture is shown once prepared";
    }
}

TEST_F(VideoDecodingTest, PicturesComeWhenDueAndALaterOneDiffers) {
    player->SetUrl(kClip);
    ASSERT_TRUE(Prepared());
    player->Play();
    PlayFor(0.2);
    const Color early = CentreOnce(Reddish);
    EXPECT_TRUE(Reddish(early)) << early.ToString();
    PlayFor(2.3);
    // CentreOnce runs frames of zero length, so waiting for a picture did not move the clock: 0.2
    // + 2.3 = 2.5.
    EXPECT_NEAR(player->time(), 2.5, 0.03);
    const Color later = CentreOnce(Bluish);
    EXPECT_TRUE(Bluish(later)) << later.ToString();
    // The bar sweeps across: at 2.5 s it stands right of the centre.
    auto texture = player->texture();
    // Green tells the bar from the red and blue background. The picture is 320 wide, so 199 is
    // right of the centre and 40 is far to the left.
    EXPECT_GT(texture->GetPixel(199, 90).g, 0.8f);
    EXPECT_LT(texture->GetPixel(40, 90).g, 0.4f);
}

TEST_F(VideoDecodingTest, ALoopingClipShowsItsStartAgainAndASeekShowsItsPoint) {
    player->SetUrl(kClip);
    player->isLooping = true;
    ASSERT_TRUE(Prepared());
    player->SetTime(3.0);
    EXPECT_TRUE(Bluish(CentreOnce(Bluish))) << "a seek while paused shows its picture";
    player->Play();
    PlayFor(1.3); // past the end, 0.3 s into the second time round
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->time(), 0.3, 0.05);
    EXPECT_TRUE(Reddish(CentreOnce(Reddish)));
    // This seek happens during playback, unlike the one above, and the clock runs on from it to
    // 3.6 s.
    player->SetTime(3.5);
    PlayFor(0.1);
    EXPECT_TRUE(Bluish(CentreOnce(Bluish)));
}

TEST_F(VideoDecodingTest, TheSoundIsTheClipsToneInTheAudioSource) {
    player->SetUrl(kClip);
    ASSERT_TRUE(Prepared());
    player->Play();
    PlayFor(1.0);
    // Throws away the first second, so the start of playback does not affect the measurement.
    speaker->TakePlayedSamples();
    PlayFor(1.0);
    std::vector<float> played = speaker->TakePlayedSamples();
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_EQ(speaker->streamSampleRate(), 48000);
    ASSERT_EQ(speaker->streamChannels(), 1);
    // A full second would be 48000 samples; the margin allows for gaps while the decoder keeps up
    // in real time.
    ASSERT_GT(played.size(), 40000u);
    double energy = 0;
    int crossings = 0;
    for (size_t i = 0; i < played.size(); ++i) {
        energy += played[i] * played[i];
        // Counts sign changes; a sine has two in each period, so the rate is halved below to get
        // hertz.
        if (i > 0 && (played[i - 1] < 0) != (played[i] < 0)) ++crossings;
    }
    const double rms = std::sqrt(energy / static_cast<double>(played.size()));
    const double seconds = static_cast<double>(played.size()) / 48000.0;
    // A sine with a peak of 0.5 has an rms of 0.5 / sqrt(2), about 0.354.
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.08);
    EXPECT_NEAR(crossings / seconds / 2.0, 440.0, 25.0);
    // Pausing the player has to stop the source it feeds as well.
    player->Pause();
    EXPECT_FALSE(speaker->isPlaying());
}

// Limits and faults: each is refused with the player's error, logged.
struct Refusal {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*limit)(VideoLimits&);
    // The word "missing" is a marker that the test turns into a path with no file; other non-empty
    // values are paths on the local server.
    const char* url; // empty: the clip
    const char* error;
};
// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// The parameter comes in through WithParamInterface because the fixture already derives from the
// GoogleTest base class; TestWithParam would bring in a second one.
class VideoRefusalTest : public VideoDecodingTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(VideoRefusalTest, IsReportedAndNothingPlays) {
    const Refusal& r = GetParam();
    // The limits are reached through a static function, and each case changes them before Play
    // starts the loading.
    r.limit(VideoPlayer::Limits());
    vqtest::LocalHttpServer server;
    const std::string bytes = ReadAll(kClip);
    server.http().Get("/clip.mp4",
                      [&](const httplib::Request&, httplib::Response& res) { res.set_content(bytes, "video/mp4"); });
    server.http().Get("/broken.mp4", [&](const httplib::Request&, httplib::Response& res) {
        // The HTTP reply itself is complete but holds just the first 3000 bytes, so the fault
        // shows when the data is opened as a video, not during the download.
        res.set_content(bytes.substr(0, 3000), "video/mp4");
    });
    ASSERT_TRUE(server.Start());
    std::string url = *r.url ? server.Url(r.url) : kClip;
    if (std::string(r.url) == "missing") url = kClip + ".missing";
    player->SetUrl(url);
    std::string reported;
    player->errorReceived.push_back([&](VideoPlayer&, const std::string& e) { reported = e; });
    LogCapture log;
    // Prepare is not called: Play alone has to start the loading and report its failure.
    player->Play();
    ASSERT_TRUE(Until([&] { return !reported.empty(); }));
    EXPECT_NE(reported.find(r.error), std::string::npos) << reported;
    EXPECT_TRUE(log.Contains(LogType::Error, reported));
    // A refused clip leaves no half-ready state behind: not prepared, not playing and no texture.
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->texture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, VideoRefusalTest,
    ::testing::Values(Refusal{"DownloadOverTheByteCap", [](VideoLimits& l) { l.maxBytes = 50000; }, "/clip.mp4",
                              "reply too large"},
                      Refusal{"FileOverTheByteCap", [](VideoLimits& l) { l.maxBytes = 50000; }, "", "file too large"},
                      Refusal{"LongerThanTheCap", [](VideoLimits& l) { l.maxSeconds = 2; }, "", "longer than 2 s"},
                      Refusal{"CutShort", [](VideoLimits&) {}, "/broken.mp4", "not a video"},
                      Refusal{"NotFound", [](VideoLimits&) {}, "/none.mp4", "404"},
                      Refusal{"NoFile", [](VideoLimits&) {}, "missing", "cannot open file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoDecodingTest, PicturesLargerThanTheCapAreScaledDownToFit) {
    // Set before the clip is opened. Halving 320 to 160 halves the height too, from 180 to 90, so
    // the shape is kept.
    VideoPlayer::Limits().maxWidth = 160;
    player->SetUrl(kClip);
    ASSERT_TRUE(Prepared());
    EXPECT_EQ(player->width(), 160);
    EXPECT_EQ(player->height(), 90);
    // Called just for its wait, so that a texture exists for the checks below.
    CentreOnce(Reddish);
    ASSERT_NE(player->texture(), nullptr);
    EXPECT_EQ(player->texture()->width(), 160);
}

// Made-up clips, read on the frame thread, so each frame is exact: the red
// channel of a picture is its number.
class VideoHandOverTest : public VideoDecodingTest {
protected:
    void SetUp() override {
        VideoDecodingTest::SetUp();
        // Ten seconds at 25 pictures a second make 250 pictures, so each number still fits in the
        // 8-bit red channel.
        VideoInfo info{10.0, 25.0, 4, 4, 1, 1, 48000};
        vqtest::StillVideoDecoder::Install().Register("test://clip", info);
        player->SetUrl("test://clip");
    }
    // -1 stands for no picture and can't be mistaken for a number read from the channel.
    int Picture() { return player->texture() ? player->texture()->GetPixel32(1, 1).r : -1; }
};

TEST_F(VideoHandOverTest, EachPictureIsHandedOverWhenDue) {
    player->Play();
    Application::RunFrame(0.5f); // prepares and shows the first picture
    EXPECT_EQ(Picture(), 0);
    // The picture is the clock times 25, rounded down. The preparing frame did not move the clock,
    // so the steps reach 0.03, 0.05, 0.55, 0.559 and 0.561 s: 0.559 * 25 = 13.975 is still picture
    // 13, and 0.561 * 25 = 14.025 is 14.
    for (auto [step, picture] : {std::pair{0.03f, 0}, {0.02f, 1}, {0.5f, 13}, {0.009f, 13}, {0.002f, 14}}) {
        Application::RunFrame(step);
        EXPECT_EQ(Picture(), picture) << "at " << player->time();
    }
    player->isLooping = true;
    player->SetTime(9.9);
    Application::RunFrame(0.0f);
    // 9.9 * 25 = 247.5, so picture 247 is due. After the wrap, 0.1 * 25 = 2.5 gives picture 2.
    EXPECT_EQ(Picture(), 247);
    Application::RunFrame(0.2f); // 0.1 s into the second time round
    EXPECT_EQ(Picture(), 2);
}

TEST_F(VideoHandOverTest, SoundIsQueuedAMomentAheadAndDroppedOnASeek) {
    player->Play();
    for (int i = 0; i < 25; ++i) Application::RunFrame(0.02f);
    EXPECT_TRUE(speaker->isPlaying());
    const auto played = speaker->TakePlayedSamples();
    ASSERT_FALSE(played.empty());
    EXPECT_FLOAT_EQ(played.back(), 0.25f);
    // Sound is queued ahead of the clock, so no frame may find the stream short.
    EXPECT_EQ(speaker->underrunFrames(), 0);
    // About 0.1 s waits in the source's stream, no more.
    EXPECT_NEAR(static_cast<double>(speaker->queuedSampleCount()) / 48000.0, 0.1, 0.045);
    player->SetTime(5.0);
    // Checked without running a frame: SetTime itself has to drop the queued sound, or the old
    // passage would be heard over the new picture.
    EXPECT_EQ(speaker->queuedSampleCount(), 0u);
}

} // namespace
} // namespace engine
