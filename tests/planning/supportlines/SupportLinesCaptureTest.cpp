/*
 * Checks support lines end to end, from commands to pixels. The test builds a crane and its lines,
 * asks for a window capture and receives the upload on a local server. It decodes that upload back
 * into a texture, then projects points of each line through the main camera and looks for the line
 * colour there. Both the capture and the projection depend on the screen size fixed in SetUp.
 */
#include <gtest/gtest.h>

#include "core/commands/CommandLists.h"
#include "engine/io/TextCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "planning/support/PlanningFixture.h"
#include "planning/support/RawPostServer.h"
#include "planning/supportlines/SupportLinesLogic.h"

namespace vqtest {
namespace {

// A window capture of a crane with two levels and four parts of line, posted
// to a local server: the lines' colour lies on their projected segments.
class SupportLinesCaptureTest : public PlanningTest {
protected:
    void SetUp() override {
        // The server comes first because the allowed host entry needs its port, which is known
        // only once it is bound.
        ASSERT_TRUE(server.Start());
        PlanningTest::SetUp();
        CommandLists::SetAllowedListHosts({"127.0.0.1:" + std::to_string(server.port())});
        // A capture of 2160 rows is then exactly 3 times the screen height, which makes the scale
        // k in the test 3.
        engine::Screen::SetResolution(1280, 720);
    }
    void TearDown() override {
        // The allowed hosts are set through a static function, so they are cleared here rather
        // than left for the next test.
        CommandLists::SetAllowedListHosts({});
        engine::World::Reset();
        server.Stop();
    }
    // Runs frames until the upload arrives, then undoes its encodings. Gives null when nothing
    // arrives in 2000 passes, at least 4 s of sleeping, or when a decoding step fails.
    std::shared_ptr<engine::Texture2D> Capture() {
        Send("RequestWindowCapture",
             R"({"PostUrl":")" + server.Url("/upload") + R"(","IsHighRes":true,"AntiAlias":0})");
        for (int i = 0; i < 2000 && server.posts().empty(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // loopback answers
        }
        if (server.posts().empty()) return nullptr;
        const std::string prefix = "imageCapture=";
        // Form decoding has to come before Base64, whose +, / and = are escaped in a form field.
        std::optional<std::string> field = engine::TextCodec::FormDecode(server.posts()[0].body.substr(prefix.size()));
        std::optional<std::string> bytes = field ? engine::TextCodec::Base64Decode(*field) : std::nullopt;
        if (!bytes) return nullptr;
        auto image = std::make_shared<engine::Texture2D>(2, 2);
        if (!image->LoadImage(std::vector<std::uint8_t>(bytes->begin(), bytes->end()))) return nullptr;
        return image;
    }
    // Leaves room around pure green: (0.2, 0.9, 0.2) passes, while a green of exactly 0.8 does
    // not.
    static bool IsLineColour(const engine::Color& c) { return c.g > 0.8f && c.r < 0.3f && c.b < 0.3f; }
    // Within a pixel of (x, y).
    static bool LineNear(const engine::Texture2D& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = x + dx, py = y + dy;
                // Neighbours outside the image are skipped, so a point projected off the picture
                // counts as no line instead of reading out of range.
                if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
                    IsLineColour(image.GetPixel(px, py)))
                    return true;
            }
        return false;
    }

    RawPostServer server;
};

TEST_F(SupportLinesCaptureTest, TheLinesShowOnTheirProjectedSegments) {
    Send("AddCrane", R"({"ID":"C1"})");
    Send("AddCraneLevel", R"({"ID":"C1_L9","Parent":"C1","Level":9,"Y":45,"X":-8})");
    // The levels differ in X as well as Y, so the falls run at a slant across the picture.
    Send("AddCraneLevel", R"({"ID":"C1_L16","Parent":"C1","Level":16,"Y":6,"X":8})");
    Send("AddObject", R"({"ID":40,"Type":"SupportLine","Parent":"C1","Level1":"9","Level2":"16","PartsOfLine":4,)"
                      R"("Sheave1Radius":1.5,"Sheave1Width":4,"Sheave2Radius":1,"Sheave2Width":4,"LineRadius":0.1,)"
                      R"("strColor":"#00FF00"})");
    Frame();
    auto* lines = Object(40)->GetComponent<SupportLinesLogic>();
    ASSERT_EQ(lines->Lines().size(), 4u);
    auto image = Capture();
    ASSERT_NE(image, nullptr);
    // The high-resolution capture is the screen scaled to 2160 rows.
    const float k = static_cast<float>(image->height()) / static_cast<float>(engine::Screen::height());
    engine::Camera* camera = engine::Camera::main();
    int onLine = 0, samples = 0, offLine = 0;
    for (const auto& line : lines->Lines()) {
        // Takes t from 0.1 to 0.9, nine points per line and 36 in all, leaving out the ends. The
        // bound lies between steps, so float rounding can't add or drop one.
        for (float t = 0.1f; t < 0.95f; t += 0.1f) {
            const engine::Vector3 p = line->StartPosition() + (line->EndPosition() - line->StartPosition()) * t;
            // Screen points are in screen pixels; k turns them into capture pixels. The sideways
            // shift of 60 below is therefore 20 screen pixels at k = 3.
            const engine::Vector3 s = camera->WorldToScreenPoint(p) * k;
            ++samples;
            onLine += LineNear(*image, static_cast<int>(s.x), static_cast<int>(s.y));
            // Well beside the falls there is no line colour.
            offLine += LineNear(*image, static_cast<int>(s.x) + 60, static_cast<int>(s.y));
        }
    }
    // Every sample must hit, so one hidden or misplaced stretch of a single line fails the test.
    EXPECT_EQ(onLine, samples);
    EXPECT_EQ(offLine, 0);
}

} // namespace
} // namespace vqtest
