/*
 * Takes screenshots through the real message path and checks the pictures that arrive at a local
 * HTTP server. A test sends a capture request, runs frames until the post has come in, then undoes
 * the form and Base64 encoding and looks at single pixels or at the size. A recording page object
 * stands in for the browser and shows which notifications were made. Server port, allowed hosts,
 * page connection and screen size are global to the engine, so the fixture sets them up in order
 * and puts them back after each test.
 */
#include "planning/views/ScreenShot.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "core/GameStateManager.h"
#include "core/commands/CommandLists.h"
#include "core/web/HostPage.h"
#include "core/web/SceneSerializer.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/TextCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Skybox.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "planning/environment/SkyboxHandler.h"
#include "planning/support/PlanningFixture.h"
#include "planning/support/RawPostServer.h"
#include "planning/views/IxoToggleShadows.h"
#include "planning/views/IxoViewMode.h"

namespace vqtest {
namespace {

// Notes just the names of the called functions, in order; arguments are dropped. The name is
// copied into a string because a view need not outlive the call.
struct RecordingPage : IHostPage {
    std::vector<std::string> calls;
    void CallPageFunction(std::string_view function, const std::vector<std::string>&) override {
        calls.emplace_back(function);
    }
    void EvaluateScript(std::string_view) override {}
};

class ScreenShotTest : public PlanningTest {
protected:
    void SetUp() override {
        // The port is known once the server runs, so it must start before the list of allowed
        // hosts is built from it.
        ASSERT_TRUE(server.Start());
        PlanningTest::SetUp();
        CommandLists::SetAllowedListHosts({"127.0.0.1:" + std::to_string(server.port())});
        // The connection refers to a member of this fixture, so TearDown has to disconnect it
        // before the member is destroyed.
        HostPage::Connect(&page);
        shot = ScreenShot::Instance();
        ASSERT_NE(shot, nullptr);
    }
    // Returns the global state to neutral values, so that the next test starts with no page, no
    // allowed hosts and a 1280 x 720 screen. The server stops last, after the world that posts to
    // it has been reset.
    void TearDown() override {
        HostPage::Disconnect();
        CommandLists::SetAllowedListHosts({});
        engine::Screen::SetResolution(1280, 720);
        engine::World::Reset();
        server.Stop();
    }

    using Upload = RawPostServer::Post;
    // Filters by path, so posts to other addresses such as /broken never count as uploads. The
    // order of arrival is kept, which lets tests address pictures by index.
    std::vector<Upload> Uploads() {
        std::vector<Upload> out;
        for (auto& p : server.posts())
            if (p.path == "/upload") out.push_back(p);
        return out;
    }
    // Network answers need real time as well as frames. The limit of 2000 rounds with 2 ms each
    // gives at least 4 seconds before giving up, and the last frame gets one more check.
    bool FramesUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 2000; ++i) {
            if (condition()) return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // loopback answers
        }
        return condition();
    }
    // The picture of the one upload, decoded.
    std::shared_ptr<engine::Texture2D> Uploaded(size_t index = 0) {
        // EXPECT is used here because the fatal ASSERT macros need a function returning void.
        // Failures come back as a null pointer, which callers must check before using the picture.
        EXPECT_TRUE(FramesUntil([&] { return Uploads().size() > index; }));
        const auto uploads = Uploads();
        if (uploads.size() <= index) return nullptr;
        EXPECT_EQ(uploads[index].contentType, "application/x-www-form-urlencoded");
        const std::string prefix = "imageCapture=";
        EXPECT_EQ(uploads[index].body.rfind(prefix, 0), 0u);
        // The order matters: form decoding first restores characters such as + and / that Base64
        // uses, and only then can the Base64 text be decoded.
        std::optional<std::string> field = engine::TextCodec::FormDecode(uploads[index].body.substr(prefix.size()));
        if (!field) return nullptr;
        std::optional<std::string> bytes = engine::TextCodec::Base64Decode(*field);
        EXPECT_TRUE(bytes.has_value());
        if (!bytes) return nullptr;
        // The 2 x 2 size is a placeholder; the loaded image brings its own size, which the size
        // tests rely on.
        auto image = std::make_shared<engine::Texture2D>(2, 2);
        if (!image->LoadImage(std::vector<std::uint8_t>(bytes->begin(), bytes->end()))) return nullptr;
        return image;
    }
    // Builds the JSON by plain concatenation, so the address must not contain quotes or
    // backslashes.
    void WindowCapture(const std::string& url, bool highRes, int antiAlias = 0) {
        Send("RequestWindowCapture", R"({"PostUrl":")" + url + R"(","IsHighRes":)" + (highRes ? "true" : "false") +
                                         R"(,"AntiAlias":)" + std::to_string(antiAlias) + "}");
    }
    static void ExpectColor(const engine::Color& got, const engine::Color& want) {
        EXPECT_NEAR(got.r, want.r, 0.02f);
        EXPECT_NEAR(got.g, want.g, 0.02f);
        EXPECT_NEAR(got.b, want.b, 0.02f);
    }

    // The 2D/3D button of the toolbar, clicked.
    void ClickViewMode(engine::ScriptedInput& input) {
        // The assertion leaves just this helper, not the calling test, so callers confirm the
        // effect of the click themselves where it matters.
        engine::GameObject* button = engine::GameObject::Find("ViewMode");
        ASSERT_NE(button, nullptr);
        engine::Vector3 corners[4];
        button->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the button.
        // The frame that follows lets the pointer arrive before the press.
        input.SetMousePosition({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        Frame();
        input.SetMouseButton(0, true);
        Frame();
        input.SetMouseButton(0, false);
        Frame(20); // past the 0.2 s blend
    }

    RawPostServer server;
    RecordingPage page;
    ScreenShot* shot = nullptr;
};

// A screen size and quality with the picture size they must lead to.
struct SizeCase {
    const char* name;
    int screenWidth, screenHeight;
    bool highRes;
    int width, height;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class CaptureSizes : public ScreenShotTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(CaptureSizes, AWindowCapturePostsThePictureOfTheScaledScreen) {
    const SizeCase& c = GetParam();
    // The resolution has to be set before the request, since the picture size is derived from the
    // screen at capture time.
    engine::Screen::SetResolution(c.screenWidth, c.screenHeight);
    WindowCapture(server.Url("/upload"), c.highRes);
    auto image = Uploaded();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), c.width);
    EXPECT_EQ(image->height(), c.height);
    EXPECT_TRUE(page.calls.empty()); // a window capture turns the print preview off
}

// The normal picture is 1080 high and the high-resolution one 2160, with the width scaled alike.
// For 1280 x 720 in high resolution the factor is 2160 / 720 = 3, which gives 3840 x 2160; a 1920
// x 1080 screen keeps its size.
INSTANTIATE_TEST_SUITE_P(Screens, CaptureSizes,
                         ::testing::Values(SizeCase{"FullHd", 1920, 1080, false, 1920, 1080},
                                           SizeCase{"HighResFrom720", 1280, 720, true, 3840, 2160}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenShotTest, ThePictureShowsTheSkyAndARedBoxAtTheCentre) {
    engine::Screen::SetResolution(1920, 1080);
    Send("AddObject", BoxJson(1, R"(,"Width":30,"Length":30,"Depth":30,"strColor":"#FF0000")"));
    Send("AddSkybox", R"({"Sky":7})");
    WindowCapture(server.Url("/upload"), false);
    auto image = Uploaded();
    ASSERT_NE(image, nullptr);
    // The expected colour comes from the same material that the message selects, so a changed sky
    // asset does not break the test.
    const engine::Color sky = engine::RenderSettings::SkyColor(SkyboxHandler::Instance()->skyboxMaterials[7].get());
    // Rows count from the bottom, so height - 3 is close to the upper edge. Both upper corners
    // show sky, clear of the box in the middle.
    ExpectColor(image->GetPixel(2, image->height() - 3), sky);
    ExpectColor(image->GetPixel(image->width() - 3, image->height() - 3), sky);
    const engine::Color centre = image->GetPixel(image->width() / 2, image->height() / 2);
    // Bounds instead of an exact colour leave room for shading: the box has to be clearly red, but
    // not pure red.
    EXPECT_GT(centre.r, 0.3f);
    EXPECT_LT(centre.g, 0.05f);
    EXPECT_LT(centre.b, 0.05f);
}

TEST_F(ScreenShotTest, TheShadowsButtonPutsTheBoxsShadowOnTheGroundAndAntiAliasSoftensEdges) {
    engine::Screen::SetResolution(640, 360);
    Send("AddObject", BoxJson(1, R"(,"Width":30,"Length":30,"Depth":30,"strColor":"#FF0000")"));
    // The reference picture is taken before the button is pressed, because shadows start switched
    // off.
    WindowCapture(server.Url("/upload"), false);
    auto plain = Uploaded(0);
    engine::GameObject::Find("ToggleShadows")->GetComponent<IxoToggleShadows>()->OnButtonDown();
    WindowCapture(server.Url("/upload"), false);
    auto shadowed = Uploaded(1);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(shadowed, nullptr);
    ASSERT_EQ(plain->width(), shadowed->width());
    // Only ground pixels change, and only darker: the box's shadow.
    int darker = 0, lighter = 0;
    for (int y = 0; y < plain->height(); ++y)
        for (int x = 0; x < plain->width(); ++x) {
            const engine::Color a = plain->GetPixel(x, y), b = shadowed->GetPixel(x, y);
            // Sums the change over all three channels. A pixel that loses 0.15 in each gives -0.45
            // and counts as darker, while small rounding differences stay between the two limits.
            const float change = (b.r + b.g + b.b) - (a.r + a.g + a.b);
            if (change < -0.3f) ++darker;
            if (change > 0.05f) ++lighter;
        }
    EXPECT_GT(darker, 1000);
    EXPECT_EQ(lighter, 0);

    // The same picture with 4 samples a pixel has in-between pixels along the box's edges.
    auto steps = [](const engine::Texture2D& image) {
        int between = 0;
        for (int y = 1; y < image.height(); ++y)
            for (int x = 1; x < image.width(); ++x) {
                // Compares each pixel with its left neighbour, which is why x starts at 1. A hard
                // edge from 0.8 to 0.4 is one jump of 0.4 and is not counted; smoothing with four
                // samples splits it into steps of about 0.1, which are.
                const float r = image.GetPixel(x, y).r, left = image.GetPixel(x - 1, y).r;
                if (std::abs(r - left) > 0.02f && std::abs(r - left) < 0.2f) ++between;
            }
        return between;
    };
    WindowCapture(server.Url("/upload"), false, 4);
    auto smooth = Uploaded(2);
    ASSERT_NE(smooth, nullptr);
    // The smooth picture is compared with the shadowed one, not the plain one, because both have
    // shadows on and differ just in the samples.
    EXPECT_GT(steps(*smooth), steps(*shadowed) + 200);
}

// Red pixels in the left and the right half of the picture.
std::pair<int, int> RedAreas(const engine::Texture2D& image) {
    std::pair<int, int> areas{0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const engine::Color c = image.GetPixel(x, y);
            // Red must exceed three times each other channel, so dark shaded red still counts:
            // (0.3, 0.05, 0.05) does, (0.3, 0.2, 0.05) does not, as 0.3 is below 0.6. The middle
            // column belongs to the right half.
            if (c.r > 0.08f && c.r > 3 * c.g && c.r > 3 * c.b) ++(x < image.width() / 2 ? areas.first : areas.second);
        }
    return areas;
}

TEST_F(ScreenShotTest, AfterThe2DButtonEqualBoxesAtDifferentDistancesShowAtTheSameSize) {
    engine::ScriptedInput& input = engine::ScriptedInput::Install();
    engine::Screen::SetResolution(1920, 1080);
    const std::string box = R"(,"Width":16,"Length":16,"Depth":16,"strColor":"#FF0000")";
    // Equal boxes left and right of the centre, so that each half of the picture holds one of them
    // and RedAreas can measure them separately.
    Send("AddObject", BoxJson(1, R"(,"X":-40,"Z":0)" + box));
    Send("AddObject", BoxJson(2, R"(,"X":40,"Z":-100)" + box)); // 30 m further from the camera
    WindowCapture(server.Url("/upload"), false);
    auto perspective = Uploaded(0);
    ASSERT_NE(perspective, nullptr);
    const auto [nearArea, farArea] = RedAreas(*perspective);
    ASSERT_GT(nearArea, 1000);
    // In perspective the further box must cover clearly less area. This proves that the boxes
    // would look different without the 2D view.
    EXPECT_LT(farArea, nearArea * 0.7);

    ClickViewMode(input);
    // Makes sure the click took effect; otherwise the next comparison would fail without telling
    // why.
    ASSERT_TRUE(engine::GameObject::Find("ViewMode")->GetComponent<IxoViewMode>()->IsOrtho());

    WindowCapture(server.Url("/upload"), false);
    auto flat = Uploaded(1);
    ASSERT_NE(flat, nullptr);
    const auto [left, right] = RedAreas(*flat);
    ASSERT_GT(left, 500);
    // Without perspective the distance no longer matters, so the ratio of the areas has to be 1
    // within 3 percent. The lower bound on the left area keeps the division meaningful.
    EXPECT_NEAR(static_cast<double>(right) / left, 1.0, 0.03);
}

// The sky a capture shows stays through a stored scene of the unchanged
// plan, before and after the game starts, and through 2D and back to 3D.
TEST_F(ScreenShotTest, TheSkyStaysThroughAStoredSceneAndThe2DButton) {
    engine::ScriptedInput& input = engine::ScriptedInput::Install();
    Send("AddObject", BoxJson(1, R"(,"Width":16,"Length":16,"Depth":16,"strColor":"#FF0000")"));
    // Counts the captures made so far. It is the index of the next upload, so each call of sky
    // waits for its own new picture instead of reading an old one.
    size_t captures = 0;
    auto sky = [&] {
        WindowCapture(server.Url("/upload"), false);
        auto image = Uploaded(captures++);
        return image ? image->GetPixel(2, image->height() - 3) : engine::Color::black;
    };
    auto storeAndLoad = [&] {
        SceneSerializer* serializer = SceneSerializer::Instance();
        // Writes the current scene as text and loads that same text back, so nothing in the plan
        // differs and the sky has no reason to change.
        ASSERT_TRUE(serializer->DoDeserialization(serializer->SceneText()));
        Frame(2);
    };
    const engine::Color start = sky();
    storeAndLoad();
    ExpectColor(sky(), start);

    GameStateManager::Instance()->StartGame();
    Frame(2);
    // A fresh reference is taken after the start, so the test does not demand that starting the
    // game leaves the sky as it was.
    const engine::Color started = sky();
    // Two clicks lead to 2D and back to 3D, so the capture that follows is made in the original
    // mode again.
    ClickViewMode(input);
    ClickViewMode(input);
    ExpectColor(sky(), started);
    storeAndLoad();
    ExpectColor(sky(), started);
}

TEST_F(ScreenShotTest, AnUnmarkedCameraIsNotInThePicture) {
    engine::Screen::SetResolution(1920, 1080);
    Send("AddSkybox", R"({"Sky":7})");
    // Takes the main camera out of the capture by its marker alone; the camera itself stays
    // active.
    engine::Camera::main()->gameObject()->GetComponent<ScreenShotCamera>()->useForScreenshot = false;
    WindowCapture(server.Url("/upload"), false);
    auto image = Uploaded();
    ASSERT_NE(image, nullptr);
    const engine::Color sky = engine::RenderSettings::SkyColor(SkyboxHandler::Instance()->skyboxMaterials[7].get());
    const engine::Color corner = image->GetPixel(2, image->height() - 3);
    // A picture is still posted, but its corner must differ from the sky by a total over three
    // channels that is well above the tolerance of ExpectColor.
    EXPECT_GT(std::abs(corner.r - sky.r) + std::abs(corner.g - sky.g) + std::abs(corner.b - sky.b), 0.2f);
}

TEST_F(ScreenShotTest, TakeSnapshotPostsTheConfiguredSizeAndTellsThePage) {
    WindowCapture(server.Url("/upload"), false);
    // Waiting for the upload alone is too early: the handler of the window capture must be gone
    // too, or it could still act on the next snapshot.
    ASSERT_TRUE(FramesUntil([this] { return Uploads().size() == 1 && shot->OnSnapshotTaken.count() == 0; }));
    // The window capture turned the preview off, so it is switched on again to get the page
    // notifications.
    shot->RedirectToPrintPreview = true;
    // The message carries no address; the picture goes to the one the window capture set before.
    Send("TakeSnapshot", "");
    ASSERT_TRUE(FramesUntil([this] { return Uploads().size() == 2; }));
    // The server sees the post before the engine has handled the answer, so the second
    // notification needs its own wait.
    ASSERT_TRUE(FramesUntil([this] { return page.calls.size() == 2; }));
    EXPECT_EQ(page.calls, (std::vector<std::string>{"engineBeginImageUpload", "engineImageUploaded"}));
    EXPECT_EQ(shot->mScreenShot->width(), 3840);
    EXPECT_EQ(shot->mScreenShot->height(), 2160);
}

TEST_F(ScreenShotTest, AFailedPostTellsThePageOnlyThatItBeganAndDropsTheWindowCaptureHandler) {
    WindowCapture(server.Url("/broken"), false);
    engine::LogCapture log;
    ASSERT_TRUE(
        FramesUntil([&] { return log.Contains(engine::LogType::Error, "ScreenShot: 500 Internal Server Error"); }));
    // The handler has to be removed on failure as well, otherwise it would pile up and run for
    // later snapshots.
    EXPECT_EQ(shot->OnSnapshotTaken.count(), 0u);
    shot->RedirectToPrintPreview = true;
    Send("TakeSnapshot", "");
    ASSERT_TRUE(FramesUntil([&] { return page.calls.size() == 1; }));
    // Extra frames after the first call give a wrong completion message the time to show up before
    // the list is compared.
    Frame(20);
    EXPECT_EQ(page.calls, std::vector<std::string>{"engineBeginImageUpload"});
}

TEST_F(ScreenShotTest, NoAddressOrARefusedHostPostsNothing) {
    engine::LogCapture log;
    WindowCapture("", false);
    Frame(10);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "ScreenShot: no upload address; the capture was not posted."));
    ASSERT_NE(shot->mScreenShot, nullptr); // still rendered, at 1080 / 720 of the screen
    EXPECT_EQ(shot->mScreenShot->width(), 1920);

    // Replaces the whole list, so the local server that the fixture had allowed is now refused.
    CommandLists::SetAllowedListHosts({"elsewhere.test"});
    WindowCapture(server.Url("/upload"), false);
    Frame(10);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "not an allowed list host (the list hosts setting); nothing posted."));
    // A refusal must stop the post before it reaches the server, and the handler must be dropped
    // just as after a failed post.
    EXPECT_TRUE(Uploads().empty());
    EXPECT_EQ(shot->OnSnapshotTaken.count(), 0u);
}

TEST_F(ScreenShotTest, AnAreaOutsideTheRenderTextureIsClamped) {
    engine::LogCapture log;
    shot->SaveSelectedArea({1000, 0}, {600, 300}, "", false, 0); // 1080/720: 1500..2400 of 1920
    Frame(10);
    ASSERT_NE(shot->mScreenShot, nullptr);
    EXPECT_EQ(shot->mScreenShot->width(), 420);
    // Height 300 scaled by 1.5 is 450 and fits, so only the width is cut, to 1920 - 1500 = 420.
    // The y of 630 in the message is 1080 - 450: the area is given from the top, the texture
    // counts from the bottom.
    EXPECT_EQ(shot->mScreenShot->height(), 450);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning,
                     "ScreenShot: the area 900 x 450 at (1500, 630) is clamped to the 1920 x 1080 render texture."));
}

// The same request for 8 samples gives 0 on one platform and 8 on the other. The value is set
// during the call, so no frame is needed before reading it.
TEST_F(ScreenShotTest, NoAntiAliasingOnTheMacPlayer) {
    engine::Application::SetPlatform(engine::RuntimePlatform::OSXPlayer);
    shot->SaveSelectedArea({0, 0}, {10, 10}, "", false, 8);
    EXPECT_EQ(shot->mAntiAliase, 0);
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    shot->SaveSelectedArea({0, 0}, {10, 10}, "", false, 8);
    EXPECT_EQ(shot->mAntiAliase, 8);
}

} // namespace
} // namespace vqtest
