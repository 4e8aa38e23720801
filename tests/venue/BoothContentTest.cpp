/*
 * Checks what a booth offers its visitors: a video that follows the local attendee in and out of a
 * zone, a pamphlet opened by a button, and a sponsor link. The tests call the trigger and mouse
 * handlers directly and then step frames, because playback, object removal and decoding progress
 * between frames. One video test decodes a real clip and looks at rendered pixels; the other uses
 * a still decoder so that the playing time can be predicted. Reports to the web API are counted
 * from the captured log.
 */
#include <chrono>
#include <thread>

#include "apps/session/SampleSite.h"
#include "core/IxoSceneManager.h"
#include "core/web/WebCallsUtil.h"
#include "engine/assets/Resources.h"
#include "engine/io/SystemServices.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "support/StillVideoDecoder.h"
#include "venue/BoothVideo.h"
#include "venue/PamphletBooklet.h"
#include "venue/PamphletRack.h"
#include "venue/SponsorBoardManager.h"
#include "venue/support/VenueFixture.h"
#include "venue/ui/CHWorldLookAtButton3D.h"

namespace {

// Adds two helpers to the venue fixture: one builds a presence that can walk into a zone, the
// other counts the log entries holding a text. Count adds one per entry, however often the text
// occurs in it.
class BoothContentTest : public vqtest::VenueTest {
protected:
    // Builds a named presence with a centre child and returns the collider on the child. The
    // presence itself is therefore the parent of the returned collider's transform, which is how
    // the tests reach it.
    engine::BoxCollider* Centre(const char* presenceName) {
        engine::GameObject* player = engine::GameObject::Create(presenceName);
        engine::GameObject* centre = engine::GameObject::Create(IRelayPlayer::kCenterColliderName);
        centre->transform()->SetParent(player->transform(), false);
        return centre->AddComponent<engine::BoxCollider>();
    }
    static int Count(const engine::LogCapture& log, const std::string& text) {
        int n = 0;
        for (const auto& e : log.entries())
            if (e.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

// The sample site's booth clip, decoded for real, on the screen a camera sees:
// red at first, turning blue.
TEST_F(BoothContentTest, TheBoothsVideoIsOnItsScreenAfterEnteringAndMovesOn) {
    SampleSite site;
    ASSERT_TRUE(site.Start());
    engine::GameObject* screen = engine::CreatePrimitive(engine::PrimitiveType::Quad);
    screen->transform()->SetPosition({0, 0, 2});
    // 3.2 by 1.8 has the same 16:9 shape as the 160 by 90 capture below, whose pixel (80, 45)
    // looks at the middle of the screen.
    screen->transform()->SetLocalScale({3.2f, 1.8f, 1});
    // An unlit shader keeps scene lighting out of the sampled colours, so the thresholds below
    // apply to the clip's own red and blue.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
    screen->GetComponent<engine::Renderer>()->SetSharedMaterial(material);
    // With the renderer off, the first capture shows the camera's black background. The same pixel
    // turning red later proves that entering the zone switched the screen on.
    screen->GetComponent<engine::Renderer>()->SetEnabled(false);
    auto* camera = engine::GameObject::Create("Visitor")->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color::black;
    auto* video = engine::GameObject::Create("Zone")->AddComponent<BoothVideo>();
    video->Init(14, 1, screen);
    engine::BoxCollider* local = Centre(IRelayPlayer::kLocalName);
    // Ties the fixture's avatar to this presence, so that the collider belongs to the local
    // attendee.
    avatar->relay.object = local->transform()->parent()->gameObject();
    auto centre = [&] {
        auto shot = engine::OffscreenRenderer::Capture(*camera, 160, 90);
        return shot->GetPixel(80, 45);
    };
    EXPECT_EQ(centre(), engine::Color::black) << "nothing on the screen before";
    video->OnTriggerEnter(local);
    // Frames of 20 ms, each with time for the decoder, until `done`.
    auto until = [&](auto done) {
        // At most 400 rounds: 8 s of frame time at 20 ms each and at least 2 s of real time for
        // the decoder. The final call of done() tells success from running out of rounds.
        for (int i = 0; i < 400 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Frames(1);
        }
        return done();
    };
    auto* player = screen->GetComponent<engine::VideoPlayer>();
    ASSERT_NE(player, nullptr);
    // Waits for a texture as well as for playback, since a player can be running before its first
    // picture has been decoded.
    ASSERT_TRUE(until([&] { return player->isPlaying() && player->texture(); }));
    const engine::Color first = centre();
    EXPECT_GT(first.r, 0.6f) << first.ToString();
    EXPECT_LT(first.b, 0.3f) << first.ToString();
    // 2.6 s of playing time takes about 130 frames of 20 ms, well within the limit of 400.
    ASSERT_TRUE(until([&] { return player->time() > 2.6; }));
    const engine::Color later = centre();
    EXPECT_GT(later.b, later.r + 0.1f) << later.ToString();
    // The sound comes from the screen.
    auto* speaker = screen->GetComponent<engine::AudioSource>();
    ASSERT_NE(speaker, nullptr);
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_EQ(speaker->streamSampleRate(), 48000);
    const auto played = speaker->TakePlayedSamples();
    float peak = 0;
    // The loudest sample of either sign. Silence gives 0, so the threshold shows that sound was
    // really decoded and played.
    for (float s : played) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.4f);
}

TEST_F(BoothContentTest, VideoAddressesByBoothAndScreen) {
    WebCallsUtil::SetWebApiBase("http://127.0.0.1:9/");
    // The booth number is a folder and the screen number is part of the file name. The base
    // address already ends in a slash, so the joined address has no double one.
    EXPECT_EQ(BoothVideo::VideoUrl(14, 2), "http://127.0.0.1:9/Content/Conference/1/Booth/14/Video2.mp4");
    EXPECT_EQ(BoothVideo::VideoUrl(14, 1), "http://127.0.0.1:9/Content/Conference/1/Booth/14/Video1.mp4");
}

TEST_F(BoothContentTest, TheVideoPlaysWhileTheLocalAttendeeIsInsideAndResumes) {
    engine::GameObject* screen = engine::CreatePrimitive(engine::PrimitiveType::Quad);
    auto* video = engine::GameObject::Create("Zone")->AddComponent<BoothVideo>();
    video->Init(14, 1, screen);
    engine::VideoInfo info;
    // At 300 s the clip is longer than the 42 s played below, so looping cannot bring the time
    // back to the start.
    info.length = 300;
    // Registered under the address that Init chose, and before the entry that creates the player
    // for it.
    vqtest::StillVideoDecoder::Install().Register(video->videoURL, info);
    engine::BoxCollider* local = Centre(IRelayPlayer::kLocalName);
    avatar->relay.object = local->transform()->parent()->gameObject();
    engine::BoxCollider* remote = Centre(IRelayPlayer::kRemoteName);

    // Another attendee's presence in the zone must not start a video here, so no player may be
    // added.
    video->OnTriggerEnter(remote);
    EXPECT_EQ(screen->GetComponent<engine::VideoPlayer>(), nullptr);

    video->OnTriggerEnter(local);
    auto* player = screen->GetComponent<engine::VideoPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isLooping);
    EXPECT_EQ(player->url(), video->videoURL);
    Frames(2100); // 42 s
    // 2100 frames of 20 ms give 42 s. The tolerance of 0.1 s leaves room for five frames of
    // start-up delay or rounding.
    EXPECT_NEAR(player->time(), 42.0, 0.1);
    // Another collider of the same presence changes nothing.
    engine::GameObject* second = engine::GameObject::Create(IRelayPlayer::kCenterColliderName);
    second->transform()->SetParent(local->transform()->parent(), false);
    video->OnTriggerEnter(second->AddComponent<engine::BoxCollider>());
    EXPECT_NEAR(player->time(), 42.0, 0.1);
    video->OnTriggerExit(remote);
    EXPECT_TRUE(player->isPlaying());

    // Leaving stores the position in videoTime before the player goes. The removal takes effect at
    // the end of the frame, hence the one frame before looking for it.
    video->OnTriggerExit(local);
    EXPECT_NEAR(video->videoTime, 42.0, 0.1);
    Frames(1);
    EXPECT_EQ(screen->GetComponent<engine::VideoPlayer>(), nullptr);
    EXPECT_FALSE(screen->GetComponent<engine::MeshRenderer>()->enabled());
    video->OnTriggerEnter(local);
    Frames(1);
    // The earlier pointer belongs to the removed player, so it has to be fetched again. The new
    // player begins at the stored 42 s instead of at 0.
    player = screen->GetComponent<engine::VideoPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR(player->time(), 42.0, 0.1);
    EXPECT_TRUE(screen->GetComponent<engine::MeshRenderer>()->enabled());
}

TEST_F(BoothContentTest, TheRackCarriesAGazeButtonThatOpensItsPamphlet) {
    engine::GameObject* booth = engine::GameObject::Create("Booth14");
    engine::GameObject* viewer = engine::Object::Instantiate(engine::Resources::LoadTemplate("Viewers/PamphletViewer"));
    viewer->transform()->SetParent(booth->transform(), false);
    auto* rack = viewer->GetComponent<PamphletRack>();
    rack->Init("Booth14", 14);
    engine::Transform* child = viewer->transform()->Find("PamphletButton");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->gameObject()->layer(), 29); // the gaze's 3D buttons
    ASSERT_NE(child->gameObject()->GetComponent<engine::Collider>(), nullptr);
    auto* button = child->gameObject()->GetComponent<CHWorldLookAtButton3D>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->target.get(), viewer); // the copy's own rack
    // Stands in for a click on the button, which has to reach the rack through its target and make
    // the rack create and show its booklet.
    button->OnMouseDown();
    ASSERT_TRUE(rack->pamphletBooklet);
    EXPECT_TRUE(rack->pamphletBooklet->activeInHierarchy());
}

TEST_F(BoothContentTest, OneSwagBagReportPerBooklet) {
    engine::GameObject* booth = engine::GameObject::Create("Booth14");
    engine::GameObject* viewer = engine::Object::Instantiate(engine::Resources::LoadTemplate("Viewers/PamphletViewer"));
    viewer->transform()->SetParent(booth->transform(), false);
    auto* rack = viewer->GetComponent<PamphletRack>();
    ASSERT_NE(rack, nullptr);
    ASSERT_TRUE(rack->pamphletBookletPrefab);
    rack->Init("Booth14", 14);
    engine::LogCapture log;
    const std::string report = "api/swagbag/1/14/9";
    rack->ShowPamhplet();
    rack->ShowPamhplet();
    // The second call finds a booklet that is already open, so the visit is reported once and not
    // once per call.
    EXPECT_EQ(Count(log, report), 1);
    ASSERT_TRUE(rack->pamphletBooklet);
    auto* booklet = rack->pamphletBooklet->GetComponent<PamphletBooklet>();
    ASSERT_EQ(booklet->pages.size(), 2u);
    EXPECT_EQ(booklet->pages[0]->transform()->parent(), booklet->transform()); // the copy's own pages
    // One page shown at a time; right turns wrap forward, left turns back.
    booklet->TurnPageRight();
    // With two pages the turns go 0 to 1, 1 to 0, and then left from 0 back to 1, which covers the
    // wrap at both ends.
    EXPECT_EQ(booklet->currentPage, 1);
    EXPECT_TRUE(booklet->pages[1]->activeSelf());
    EXPECT_FALSE(booklet->pages[0]->activeSelf());
    booklet->TurnPageRight();
    EXPECT_EQ(booklet->currentPage, 0);
    booklet->TurnPageLeft();
    EXPECT_EQ(booklet->currentPage, 1);
    // Hiding ends this booklet. After a frame for its removal, the next show makes a new one, and
    // that brings the second report.
    booklet->HidePamphlet();
    Frames(1);
    rack->ShowPamhplet();
    EXPECT_EQ(Count(log, report), 2);
}

TEST_F(BoothContentTest, ASponsorBoardOpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    // Records the last argument, the address, instead of starting a browser. Returning true
    // reports a successful launch.
    engine::SystemServices::SetLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    auto* board = engine::GameObject::Create("Board")->AddComponent<SponsorBoardManager>();
    board->LaunchWebpage("https://sponsor.example/");
    board->LaunchWebpage("/bin/sh");
    // The launcher is shared by the whole process and captures the local vector by reference, so
    // it must be replaced before this test returns.
    engine::SystemServices::SetLauncher({});
    EXPECT_EQ(opened, (std::vector<std::string>{"https://sponsor.example/"}));
}

} // namespace
