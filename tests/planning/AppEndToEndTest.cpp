// The application binary run on the example site list, with a room server of
// its own, and driven through its real host link on loopback.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
#include <mutex>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/assets/Resources.h"
#include "engine/io/TextCodec.h"
#include "engine/net/RoomServer.h"
#include "engine/render/Texture.h"
#include "planning/support/RawPostServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

class ApplicationRun : public ::testing::Test {
protected:
    void SetUp() override {
        app = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "apps" / "virtualquandor";
        ASSERT_TRUE(fs::exists(app)) << "build the application first: " << app;
        char pattern[] = "/tmp/vq-planning-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        server = engine::RoomServer::CreateEnet("127.0.0.1", 0);
        ASSERT_TRUE(server && server->Start());
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (waitpid(pid, &status, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
        }
        server.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void Start(const fs::path& commands, const std::vector<std::string>& extra = {}) {
        const std::string log = (dir / "app.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const std::string serverArg = "127.0.0.1:" + std::to_string(server->port());
        std::vector<std::string> args{app.string(), "--fps",          "0", "--server", serverArg,
                                      "--commands", commands.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The token file goes to a data folder of this run.
        std::vector<std::string> env{"XDG_DATA_HOME=" + dir.string(), "HOME=" + dir.string()};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0 && std::strncmp(*e, "HOME=", 5) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&pid, app.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    std::string Log() const { return ReadAll(dir / "app.log"); }
    // The host link's port and token from the log.
    bool HostLink(int& port, std::string& token) const {
        const std::string log = Log();
        std::smatch link;
        if (!std::regex_search(log, link,
                               std::regex(R"(Host link on http://127\.0\.0\.1:(\d+)/; its token is in (\S+))")))
            return false;
        port = std::stoi(link[1]);
        token = ReadAll(link[2].str());
        while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.pop_back();
        return true;
    }
    bool LogUntil(const std::string& text, double seconds = 30) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (Log().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    fs::path app, dir;
    std::unique_ptr<engine::RoomServer> server;
    pid_t pid = -1;
};

TEST_F(ApplicationRun, BuildsTheExampleSiteAndUndoesARemovalThroughTheHostLink) {
    Start(engine::Resources::root() / "commands" / "planning-site.txt");
    ASSERT_TRUE(LogUntil("Command (list): CompleteComplexObject")) << Log();
    const std::string start = Log();
    EXPECT_EQ(CountOf(start, "Command (list): AddObject"), 7u);
    EXPECT_EQ(start.find("Error"), std::string::npos) << start;

    std::smatch link;
    ASSERT_TRUE(std::regex_search(start, link,
                                  std::regex(R"(Host link on http://127\.0\.0\.1:(\d+)/; its token is in (\S+))")));
    const int port = std::stoi(link[1]);
    std::string token = ReadAll(link[2].str());
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.pop_back();

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(20, 0);
    auto call = [&](const std::string& object, const std::string& method, const std::string& arg) {
        const std::string body =
            R"({"object":")" + object + R"(","method":")" + method + R"(","arg":")" + arg + R"("})";
        auto res = client.Post("/call", {{"X-Host-Token", token}}, body, "application/json");
        return res ? res->status : -1;
    };
    const std::string missing2 = "RemoveObject: no object named 2; nothing removed.";

    // The red container goes; removing it again finds nothing.
    EXPECT_EQ(call("CommLineIn", "RemoveObject", R"({\"ID\":2})"), 200);
    EXPECT_EQ(CountOf(Log(), missing2), 0u);
    EXPECT_EQ(call("CommLineIn", "RemoveObject", R"({\"ID\":2})"), 200);
    EXPECT_EQ(CountOf(Log(), missing2), 1u);
    // Two undos: the empty removal, then the removal; the container is back.
    EXPECT_EQ(call("Commander", "UndoLastCommand", ""), 200);
    EXPECT_EQ(call("Commander", "UndoLastCommand", ""), 200);
    EXPECT_EQ(call("CommLineIn", "RemoveObject", R"({\"ID\":2})"), 200);
    EXPECT_EQ(call("CommLineIn", "RemoveObject", R"({\"ID\":999})"), 200);
    const std::string after = Log();
    EXPECT_EQ(CountOf(after, missing2), 1u) << after;
    EXPECT_EQ(CountOf(after, "RemoveObject: no object named 999; nothing removed."), 1u);
    EXPECT_EQ(CountOf(after, "Command (page): RemoveObject"), 4u);
}

// A scene server of the test's own: keeps posted scenes by name and serves them back.
class SceneServer {
public:
    SceneServer() {
        auto form = [](const httplib::ContentReader& reader) {
            std::string body;
            reader([&](const char* data, size_t size) {
                body.append(data, size);
                return true;
            });
            httplib::Params params;
            httplib::detail::parse_query_text(body, params);
            return params;
        };
        server_.Post("/quandortest/scenesave.php",
                     [this, form](const httplib::Request&, httplib::Response&, const httplib::ContentReader& reader) {
                         httplib::Params params = form(reader);
                         std::lock_guard<std::mutex> lock(mutex_);
                         scenes_[params.find("scenename")->second] = params.find("scenedata")->second;
                     });
        server_.Post("/quandortest/sceneload.php", [this, form](const httplib::Request&, httplib::Response& res,
                                                                const httplib::ContentReader& reader) {
            httplib::Params params = form(reader);
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = scenes_.find(params.find("scenename")->second);
            if (it == scenes_.end())
                res.status = 404;
            else
                res.set_content(it->second, "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~SceneServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::string Scene(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = scenes_.find(name);
        return it == scenes_.end() ? std::string() : it->second;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, std::string> scenes_;
};

TEST_F(ApplicationRun, SavesTheCraneSiteLoadsItBackAndSavesTheSameText) {
    SceneServer scenes;
    Start(engine::Resources::root() / "commands" / "planning-cranes.txt", {"--scene-server", scenes.Url()});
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
    ASSERT_TRUE(LogUntil("Scene saved: site")) << Log();
    const std::string first = scenes.Scene("site");
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(call("LoadScene", "site"), 200);
    ASSERT_TRUE(LogUntil("Scene loaded: site (18 records)")) << Log();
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
    Start(list, {"--list-hosts", "127.0.0.1:" + std::to_string(uploads.port())});
    ASSERT_TRUE(LogUntil("Web Post: Print Sent", 60)) << Log();
    std::vector<vqtest::RawPostServer::Post> posts = uploads.posts();
    ASSERT_EQ(posts.size(), 1u);
    const std::string prefix = "imageCapture=";
    std::optional<std::string> field = engine::TextCodec::FormDecode(posts[0].body.substr(prefix.size()));
    ASSERT_TRUE(field);
    std::optional<std::string> png = engine::TextCodec::Base64Decode(*field);
    ASSERT_TRUE(png);
    engine::Texture2D image(2, 2);
    ASSERT_TRUE(image.LoadImage(std::vector<std::uint8_t>(png->begin(), png->end())));
    // The falls are long thin green runs: many pixels over many rows, nothing else is that green.
    int green = 0, lowest = image.height(), highest = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const engine::Color c = image.GetPixel(x, y);
            if (c.g > 0.8f && c.r < 0.3f && c.b < 0.3f) {
                ++green;
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
            }
        }
    EXPECT_GT(green, 400);
    EXPECT_GT(highest - lowest, 200);

    // Stopped, the application has left the cab viewpoint in its preferences.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    const std::string prefs = ReadAll(dir / "VirtualQuandor" / "prefs.json");
    EXPECT_NE(prefs.find("CabCoordinates"), std::string::npos) << prefs;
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
    ASSERT_EQ(posts[0].body.rfind(prefix, 0), 0u);
    std::optional<std::string> field = engine::TextCodec::FormDecode(posts[0].body.substr(prefix.size()));
    ASSERT_TRUE(field);
    std::optional<std::string> png = engine::TextCodec::Base64Decode(*field);
    ASSERT_TRUE(png);
    const fs::path out = fs::path(::testing::TempDir()) / "window-capture.png";
    std::ofstream(out, std::ios::binary) << *png;

    engine::Texture2D image(2, 2);
    ASSERT_TRUE(image.LoadImage(std::vector<std::uint8_t>(png->begin(), png->end())));
    EXPECT_EQ(image.width(), 1920); // a 1280 x 720 window at 1080 / 720
    EXPECT_EQ(image.height(), 1080);
    const engine::Color centre = image.GetPixel(image.width() / 2, image.height() / 2);
    EXPECT_GT(centre.r, 0.1f); // red, lit from the low sun
    EXPECT_LT(centre.g, 0.05f);
    EXPECT_LT(centre.b, 0.05f);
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
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}

} // namespace
