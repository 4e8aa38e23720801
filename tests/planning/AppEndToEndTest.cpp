// The application binary run on the example site list, with a room server of
// its own, and driven through its real host link on loopback.
#include <algorithm>
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/io/TextCodec.h"
#include "engine/render/Texture.h"
#include "planning/support/ApplicationRun.h"
#include "planning/support/RawPostServer.h"
#include "planning/support/SceneServer.h"

namespace vqtest {
namespace {

// Every call here is answered 200, also the removals that find nothing, so the statuses cannot
// tell the two apart. The test counts the "no object named" lines in the log instead.
TEST_F(ApplicationRun, BuildsTheExampleSiteAndUndoesARemovalThroughTheHostLink) {
    Start(engine::Resources::root() / "commands" / "planning-site.txt");
    ASSERT_TRUE(LogUntil("Command (list): CompleteComplexObject")) << Log();
    // One copy of the log serves all the checks below. The matches in link point into this string,
    // so it has to outlive them, and a fresh Log() passed straight to the search would not.
    const std::string start = Log();
    EXPECT_EQ(CountOf(start, "Command (list): AddObject"), 7u);
    EXPECT_EQ(start.find("Error"), std::string::npos) << start;

    std::smatch link;
    ASSERT_TRUE(std::regex_search(start, link,
                                  std::regex(R"(Host link on http://127\.0\.0\.1:(\d+)/; its token is in (\S+))")));
    const int port = std::stoi(link[1]);
    // The log names the file that holds the token, not the token itself. Line ends at the end of
    // the file are cut off, since they cannot be part of a header value.
    std::string token = ReadAll(link[2].str());
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.pop_back();

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(20, 0);
    // The argument is pasted as it is between the quotes of a JSON string, so its own quotes must
    // come already escaped: {\"ID\":2} in the body reaches the application as {"ID":2}. A call
    // that gets no answer at all gives -1, which matches no expected status.
    auto call = [&](const std::string& object, const std::string& method, const std::string& arg) {
        const std::string body =
            R"({"object":")" + object + R"(","method":")" + method + R"(","arg":")" + arg + R"("})";
        auto res = client.Post("/call", {{"X-Host-Token", token}}, body, "application/json");
        return res ? res->status : -1;
    };
    const std::string missing2 = "RemoveObject: no object named 2; nothing removed.";

    // The red container goes; removing it again finds nothing.
    EXPECT_EQ(call("CommLineIn", "RemoveObject", R"({\"ID\":2})"), 200);
    // No complaint yet, so the first removal did find object 2.
    EXPECT_EQ(CountOf(Log(), missing2), 0u);
    EXPECT_EQ(call("CommLineIn", "RemoveObject", R"({\"ID\":2})"), 200);
    EXPECT_EQ(CountOf(Log(), missing2), 1u);
    // Two undos: the empty removal, then the removal; the container is back.
    EXPECT_EQ(call("Commander", "UndoLastCommand", ""), 200);
    EXPECT_EQ(call("Commander", "UndoLastCommand", ""), 200);
    EXPECT_EQ(call("CommLineIn", "RemoveObject", R"({\"ID\":2})"), 200);
    EXPECT_EQ(call("CommLineIn", "RemoveObject", R"({\"ID\":999})"), 200);
    const std::string after = Log();
    // Still one. The third removal of 2 was silent, which it could be only if the undos had put
    // the container back; otherwise this would be 2.
    EXPECT_EQ(CountOf(after, missing2), 1u) << after;
    EXPECT_EQ(CountOf(after, "RemoveObject: no object named 999; nothing removed."), 1u);
    // Three removals of 2 and one of 999. The undos go to another object and add nothing to this
    // count.
    EXPECT_EQ(CountOf(after, "Command (page): RemoveObject"), 4u);
}

// A round trip: the site built from the list is saved, loaded back and saved under a second name,
// and the two stored texts must be equal. Anything a load drops, adds or reorders in the text
// shows up as a difference.
TEST_F(ApplicationRun, SavesTheCraneSiteLoadsItBackAndSavesTheSameText) {
    SceneServer scenes;
    Start(engine::Resources::root() / "commands" / "planning-cranes.txt", {"--scene-server", scenes.Url()});
    // The save must not start before the list has reached this command, or the first text would
    // hold only a part of the site.
    ASSERT_TRUE(LogUntil("Command (list): EditCraneLevel")) << Log();
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
    int port = 0;
    std::string token;
    ASSERT_TRUE(HostLink(port, token));
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(20, 0);
    auto call = [&](const std::string& method, const std::string& arg) {
        const std::string body = R"({"object":"CommLineIn","method":")" + method + R"(","arg":")" + arg + R"("})";
        auto res = client.Post("/call", {{"X-Host-Token", token}}, body, "application/json");
        return res ? res->status : -1;
    };
    ASSERT_EQ(call("SaveScene", "site"), 200);
    // The 200 is not taken as proof that the scene is stored. The server's copy is read only after
    // the application has logged the save.
    ASSERT_TRUE(LogUntil("Scene saved: site")) << Log();
    const std::string first = scenes.Scene("site");
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(call("LoadScene", "site"), 200);
    ASSERT_TRUE(LogUntil("Scene loaded: site (18 records)")) << Log();
    // A second name keeps the first text on the server untouched, and gives a log line that the
    // first save cannot have written.
    ASSERT_EQ(call("SaveScene", "again"), 200);
    ASSERT_TRUE(LogUntil("Scene saved: again")) << Log();
    EXPECT_EQ(scenes.Scene("again"), first);
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}

// A list of the test's own: a large red box, a sky, the sun, then a window
// capture posted to a local server; the picture is kept in the test's output folder.
TEST_F(ApplicationRun, DrawsSupportLinesIntoACaptureAndKeepsTheCabViewpoint) {
    vqtest::RawPostServer uploads;
    ASSERT_TRUE(uploads.Start());
    const fs::path list = dir / "lines.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the application opens it. The order of the lines matters: the crane, then its levels
    // 9 and 16, then the line strung between them, and the capture last so that it shows them all.
    std::ofstream(list)
        << R"(AddCrane: {"ID":"C1"})"
        << "\n"
        << R"(AddCraneLevel: {"ID":"C1_L9","Parent":"C1","Level":9,"X":-8,"Y":45})"
        << "\n"
        << R"(AddCraneLevel: {"ID":"C1_L16","Parent":"C1","Level":16,"X":8,"Y":6})"
        << "\n"
        << R"(AddObject: {"ID":40,"Type":"SupportLine","Parent":"C1","Level1":"9","Level2":"16","PartsOfLine":4,)"
        << R"("Sheave1Radius":1.5,"Sheave1Width":4,"Sheave2Radius":1,"Sheave2Width":4,"LineRadius":0.1,"strColor":"#00FF00"})"
        << "\n"
        << R"(SetCabViewpoint: {"vPosition":{"X":10,"Y":20,"Z":-5.5},"vRotation":{"X":0,"Y":90,"Z":0}})"
        << "\n"
        << R"(RequestWindowCapture: {"PostUrl":")" << uploads.Url("/upload") << R"(","IsHighRes":false})"
        << "\n";
    // The upload server's port is known only at run time, so its host and port are passed along
    // here for the list's own PostUrl.
    Start(list, {"--list-hosts", "127.0.0.1:" + std::to_string(uploads.port())});
    ASSERT_TRUE(LogUntil("Web Post: Print Sent", 60)) << Log();
    std::vector<vqtest::RawPostServer::Post> posts = uploads.posts();
    ASSERT_EQ(posts.size(), 1u);
    const std::string prefix = "imageCapture=";
    // The layers come off from the outside in: the field name, the form escapes, then Base64. In
    // the other order an escape such as %2B would reach the Base64 decoder as three characters.
    std::optional<std::string> field = engine::TextCodec::FormDecode(posts[0].body.substr(prefix.size()));
    ASSERT_TRUE(field);
    std::optional<std::string> png = engine::TextCodec::Base64Decode(*field);
    ASSERT_TRUE(png);
    engine::Texture2D image(2, 2);
    ASSERT_TRUE(image.LoadImage(std::vector<std::uint8_t>(png->begin(), png->end())));
    // The falls are long thin green runs: many pixels over many rows, nothing else is that green.
    int green = 0, lowest = image.height(), highest = -1;
    // With no green pixel at all, lowest stays at the height and highest at -1, so their
    // difference is negative and the row check below fails too.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const engine::Color c = image.GetPixel(x, y);
            // Red and blue need upper limits because a bright white or grey pixel also has a high
            // green: (1, 1, 1) passes the first test and fails the second.
            if (c.g > 0.8f && c.r < 0.3f && c.b < 0.3f) {
                ++green;
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
            }
        }
    EXPECT_GT(green, 400);
    // The count alone could be met by one solid patch, 20 by 21 pixels for instance. The span of
    // more than 200 rows asks for something tall.
    EXPECT_GT(highest - lowest, 200);

    // Stopped, the application has left the cab viewpoint in its preferences.
    kill(pid, SIGTERM);
    // The preferences are read only after the process has ended, so whatever it writes on its way
    // out is in the file. Once waitpid has reaped the child, pid no longer names it and is
    // cleared.
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    const std::string prefs = ReadAll(dir / "VirtualQuandor" / "prefs.json");
    EXPECT_NE(prefs.find("CabCoordinates"), std::string::npos) << prefs;
    // Position first, then rotation, as six numbers joined by commas. The -5.5 shows that a sign
    // and a fraction survive.
    EXPECT_NE(prefs.find("10,20,-5.5,0,90,0"), std::string::npos) << prefs;
}

TEST_F(ApplicationRun, CapturesTheWindowIntoARealPicture) {
    vqtest::RawPostServer uploads;
    ASSERT_TRUE(uploads.Start());
    const fs::path list = dir / "capture.txt";
    std::ofstream(list)
        << R"(AddObject: {"ID":1,"Type":"Box","Parent":"Jobsite","X":0,"Y":0,"Z":0,"Length":30,"Width":30,"Depth":30,"strColor":"#FF0000"})"
        << "\n"
        << R"(AddSkybox: {"Sky":7})"
        << "\n"
        << R"(ChangeSunPosition: {"Angle":40,"PositionX":100,"PositionZ":50})"
        << "\n"
        << R"(RequestWindowCapture: {"PostUrl":")" << uploads.Url("/upload") << R"(","IsHighRes":false})"
        << "\n";
    Start(list, {"--list-hosts", "127.0.0.1:" + std::to_string(uploads.port())});
    ASSERT_TRUE(LogUntil("Web Post: Print Sent", 60)) << Log();
    std::vector<vqtest::RawPostServer::Post> posts = uploads.posts();
    ASSERT_EQ(posts.size(), 1u);
    const std::string prefix = "imageCapture=";
    // rfind from position 0 can match only at the start, so this asks whether the body begins with
    // the field name before that many characters are cut off.
    ASSERT_EQ(posts[0].body.rfind(prefix, 0), 0u);
    std::optional<std::string> field = engine::TextCodec::FormDecode(posts[0].body.substr(prefix.size()));
    ASSERT_TRUE(field);
    std::optional<std::string> png = engine::TextCodec::Base64Decode(*field);
    ASSERT_TRUE(png);
    // The picture is written out before it is decoded and checked, so it is there to look at when
    // a check below fails.
    const fs::path out = fs::path(::testing::TempDir()) / "window-capture.png";
    std::ofstream(out, std::ios::binary) << *png;

    // The 2 x 2 size is only a start; the loaded picture brings its own, as the next checks show.
    engine::Texture2D image(2, 2);
    ASSERT_TRUE(image.LoadImage(std::vector<std::uint8_t>(png->begin(), png->end())));
    EXPECT_EQ(image.width(), 1920); // a 1280 x 720 window at 1080 / 720
    EXPECT_EQ(image.height(), 1080);
    const engine::Color centre = image.GetPixel(image.width() / 2, image.height() / 2);
    EXPECT_GT(centre.r, 0.1f); // red, lit from the low sun
    EXPECT_LT(centre.g, 0.05f);
    EXPECT_LT(centre.b, 0.05f);
    // Two pixels in from the left edge and, with 1080 rows, at y = 1077, far from the box in the
    // middle.
    const engine::Color corner = image.GetPixel(2, image.height() - 3);
    EXPECT_GT(corner.b, 0.2f); // the sky, not the box or the ground

    // The page starts the game by name, as the start button would; no other method of that object is open.
    int port = 0;
    std::string token;
    ASSERT_TRUE(HostLink(port, token));
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(20, 0);
    auto call = [&](const std::string& object, const std::string& method, const std::string& arg) {
        const std::string body =
            R"({"object":")" + object + R"(","method":")" + method + R"(","arg":")" + arg + R"("})";
        auto res = client.Post("/call", {{"X-Host-Token", token}}, body, "application/json");
        return res ? res->status : -1;
    };
    EXPECT_EQ(call("GameStateManager", "StartGame", ""), 200);
    EXPECT_EQ(call("GameStateManager", "CreateGame", ""), 404);
    EXPECT_EQ(call("CommLineIn", "AddSkybox", R"({\"Sky\":3})"), 200);
    EXPECT_EQ(call("CommLineIn", "SetCameraTarget", R"({\"ID\":\"1\"})"), 200);
    // This reads the log of the whole run, so the page calls just made must not have logged an
    // error either, although they were answered 200.
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}

} // namespace
} // namespace vqtest
