/*
 * Steps a VideoPlayer through frames of chosen length against a still decoder whose clips are
 * registered by URL, then checks scripted answers to permission requests. The playback tests set a
 * URL, ask for Prepare or Play, and run a frame, because preparation finishes within a frame and
 * not within the call. Playback time advances by the dt given to that frame, so expected positions
 * are plain sums. Permission state is global, so those tests call World::Reset before and after
 * themselves.
 */
#include "engine/media/VideoPlayer.h"

#include <gtest/gtest.h>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Permission.h"
#include "support/StillVideoDecoder.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

class VideoPlayerTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Ten seconds at 25 frames a second, hence the 250 frames expected once prepared.
        vqtest::StillVideoDecoder::Install().Register("https://cdn.test/booth.mp4", {10.0, 25.0, 16, 9, 1});
        auto* go = GameObject::Create("Screen");
        // The object stays inactive while the player is added, so that playOnAwake is already
        // false when activation wakes it.
        go->SetActive(false);
        player = go->AddComponent<VideoPlayer>();
        player->playOnAwake = false;
        go->SetActive(true);
    }
    void Frame(float dt = 0.5f) { Application::RunFrame(dt); }
    VideoPlayer* player = nullptr;
};

TEST_F(VideoPlayerTest, LengthIsKnownOncePrepared) {
    player->SetUrl("https://cdn.test/booth.mp4");
    int prepared = 0;
    player->prepareCompleted.push_back([&](VideoPlayer&) { ++prepared; });
    player->Prepare();
    // Still zero here: Prepare only starts the work, and the next frame completes it.
    EXPECT_EQ(player->length(), 0.0);
    Frame();
    EXPECT_TRUE(player->isPrepared());
    EXPECT_DOUBLE_EQ(player->length(), 10.0);
    EXPECT_EQ(player->frameCount(), 250u);
    EXPECT_EQ(prepared, 1);
}

TEST_F(VideoPlayerTest, LoopingWrapsAndRaisesTheLoopPoint) {
    player->SetUrl("https://cdn.test/booth.mp4");
    player->isLooping = true;
    int loops = 0;
    player->loopPointReached.push_back([&](VideoPlayer&) { ++loops; });
    player->Play();
    Frame(); // prepares and starts
    EXPECT_TRUE(player->isPlaying());
    // 9.0 plus a frame of 1.5 gives 10.5, which is 0.5 past the end, so the wrap keeps the excess
    // instead of restarting at zero.
    player->SetTime(9.0);
    Frame(1.5f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->time(), 0.5, 1e-6);
    EXPECT_EQ(loops, 1);
}

TEST_F(VideoPlayerTest, WithoutLoopingItStopsAtTheEnd) {
    player->SetUrl("https://cdn.test/booth.mp4");
    int loops = 0;
    player->loopPointReached.push_back([&](VideoPlayer&) { ++loops; });
    player->Play();
    Frame();
    // 9.8 + 0.3 = 10.1 is held at the length, 10.0. The loop point is raised here too, although
    // the player doesn't loop.
    player->SetTime(9.8);
    Frame(0.3f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 10.0);
    EXPECT_EQ(loops, 1);
    player->Play();
    EXPECT_TRUE(player->isPlaying()) << "playing again after the end starts over";
    Frame(0.5f);
    EXPECT_NEAR(player->time(), 0.5, 1e-6);
}

TEST_F(VideoPlayerTest, ClipWithoutALengthIsRefusedWhateverTheDecoder) {
    // None of these lengths gives an end to stop at or wrap around. Each one also makes its own
    // URL, so every pass registers a new clip.
    for (double length : {0.0, -1.0, std::numeric_limits<double>::infinity()}) {
        const std::string url = "https://cdn.test/live-" + std::to_string(length);
        vqtest::StillVideoDecoder::Install().Register(url, VideoInfo{length, 25.0, 64, 36, 1});
        player->SetUrl(url);
        player->isLooping = true;
        int errors = 0;
        // assign replaces the handler of the previous pass, which refers to an errors counter that
        // no longer exists.
        player->errorReceived.assign(1, [&](VideoPlayer&, const std::string&) { ++errors; });
        LogCapture log;
        player->Play();
        Frame();
        // A second frame shows that the refusal is reported once and not again on each frame.
        Frame();
        EXPECT_EQ(errors, 1) << length;
        EXPECT_FALSE(player->isPlaying()) << length;
        EXPECT_EQ(player->time(), 0.0) << length;
    }
}

TEST_F(VideoPlayerTest, CopyRoutesAudioToItsOwnSource) {
    auto* speaker = GameObject::Create("Speaker");
    // The speaker must be a child of the player's object, so that Instantiate copies both and the
    // copied player can point at the copied source instead of the original.
    speaker->transform()->SetParent(player->transform());
    player->SetTargetAudioSource(0, speaker->AddComponent<AudioSource>());
    auto* copy = Object::Instantiate(player->gameObject());
    auto* copiedPlayer = copy->GetComponent<VideoPlayer>();
    ASSERT_NE(copiedPlayer, nullptr);
    EXPECT_EQ(copiedPlayer->GetTargetAudioSource(0), copy->GetComponentInChildren<AudioSource>());
    EXPECT_NE(copiedPlayer->GetTargetAudioSource(0), speaker->GetComponent<AudioSource>());
}

TEST_F(VideoPlayerTest, SeekingClampsAndWaitsForPreparation) {
    player->SetUrl("https://cdn.test/booth.mp4");
    // A seek before preparation is kept and not applied: time stays 0 until the player is
    // prepared, then becomes 4.0.
    player->SetTime(4.0);
    EXPECT_EQ(player->time(), 0.0);
    player->Prepare();
    Frame();
    EXPECT_DOUBLE_EQ(player->time(), 4.0) << "seek made before preparation";
    int seeks = 0;
    player->seekCompleted.push_back([&](VideoPlayer&) { ++seeks; });
    // Out-of-range seeks land on the nearest end and still count as completed, hence three. The
    // last one leaves the player at 6.5, from which the 0.5 frame below reaches 7.0.
    for (auto [asked, got] : {std::pair{-3.0, 0.0}, {25.0, 10.0}, {6.5, 6.5}}) {
        player->SetTime(asked);
        EXPECT_DOUBLE_EQ(player->time(), got) << asked;
    }
    EXPECT_EQ(seeks, 3);
    player->Play();
    Frame(0.5f);
    EXPECT_NEAR(player->time(), 7.0, 1e-6);
    player->Pause();
    Frame(0.5f);
    EXPECT_NEAR(player->time(), 7.0, 1e-6);
    EXPECT_TRUE(player->isPaused());
}

TEST_F(VideoPlayerTest, UnknownUrlReportsAnError) {
    player->SetUrl("https://cdn.test/missing.mp4");
    std::string reported;
    player->errorReceived.push_back([&](VideoPlayer&, const std::string& e) { reported = e; });
    LogCapture log;
    player->Play();
    Frame();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    // The handler's text must name the clip, and the same text must be in the error log.
    EXPECT_NE(reported.find("missing.mp4"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogType::Error, reported));
}

TEST_F(VideoPlayerTest, AudioRoutedToASourcePlaysAndPausesWithTheVideo) {
    auto* speaker = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    speaker->QueueSamples(std::vector<float>(4800), 1, 48000);
    player->SetUrl("https://cdn.test/booth.mp4");
    player->SetTargetAudioSource(0, speaker);
    EXPECT_EQ(player->GetTargetAudioSource(0), speaker);
    player->Play();
    Frame();
    EXPECT_TRUE(speaker->isPlaying());
    // The first Play needs a frame to prepare the clip; after that, Pause and Play reach the audio
    // source at once, with no frame between.
    player->Pause();
    EXPECT_FALSE(speaker->isPlaying());
    player->Play();
    EXPECT_TRUE(speaker->isPlaying());
}

TEST(DeviceTest, MicrophonePermissionIsGranted) {
    World::Reset();
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission(Permission::Microphone));
    Permission::RequestUserPermission(Permission::Microphone);
    // The request is recorded even though the permission was already granted.
    EXPECT_EQ(Permission::requests().size(), 1u);
    World::Reset();
}

// Scripted answers: (grant after n requests, requests made, granted then).
struct PermissionCase {
    // 0 grants with no request at all, 2 needs the second request, and with -1 five requests are
    // still not enough.
    int grantAfter;
    int requests;
    bool granted;
};
class ScriptedPermissionTest : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(ScriptedPermissionTest, GrantedOnlyOnceTheScriptedRequestCame) {
    World::Reset();
    const PermissionCase& c = GetParam();
    Permission::ScriptGrantAfterRequests(c.grantAfter);
    for (int i = 0; i < c.requests; ++i) Permission::RequestUserPermission(Permission::Microphone);
    EXPECT_EQ(Permission::HasUserAuthorizedPermission(Permission::Microphone), c.granted);
    // Another permission keeps its own count.
    if (c.grantAfter != 0) {
        // No camera request was made, so it stays refused even where the microphone was granted,
        // as in {2, 2, true}. With 0 there is nothing to wait for, so that case is left out.
        EXPECT_FALSE(Permission::HasUserAuthorizedPermission("android.permission.CAMERA"));
    }
    World::Reset();
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission(Permission::Microphone)); // back to granting
}

INSTANTIATE_TEST_SUITE_P(Answers, ScriptedPermissionTest,
                         ::testing::Values(PermissionCase{0, 0, true}, PermissionCase{2, 1, false},
                                           PermissionCase{2, 2, true}, PermissionCase{1, 0, false},
                                           PermissionCase{-1, 5, false}));

} // namespace
} // namespace engine
