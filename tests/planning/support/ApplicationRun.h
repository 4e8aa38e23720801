/*
 * Gives end-to-end tests a fixture that runs the built program as a child process. SetUp finds the
 * binary, makes a temporary folder and opens the room server; a test then calls Start, waits with
 * LogUntil and sends requests with Call. The program's output goes to a file in that folder, and
 * HostLink reads the port and the path of the token file from it. TearDown ends the child first,
 * then drops the client, the server and the folder.
 */
#pragma once
// The application binary started as a planner's page would use it: with
// "--fps 0", a room server of the test's own and a command list, driven
// through its real host link on loopback; its log is read back.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/net/RoomServer.h"

extern char** environ;

namespace vqtest {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts matches that do not overlap, so "aa" is found once in "aaa". The searched text must not
// be empty, or the search would never move forward.
inline size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

class ApplicationRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The path is worked out from the test binary itself, two levels up and into apps, so the
        // working directory does not matter.
        app = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "apps" / "virtualquandor";
        ASSERT_TRUE(fs::exists(app)) << "build the application first: " << app;
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable
        // array.
        char pattern[] = "/tmp/vq-planning-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // Port 0 lets the system pick a free port; Start asks the server for the real one.
        server = engine::RoomServer::CreateEnet("127.0.0.1", 0);
        ASSERT_TRUE(server && server->Start());
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            // Allows 200 waits of 10 ms, about 2 s, for a normal exit. If the loop has already
            // collected the child, the next waitpid returns -1 and not 0, so the kill is skipped.
            for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (waitpid(pid, &status, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
        }
        link.reset();
        server.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The fixture keeps one pid, so call this once per test; TearDown can end only the last child
    // started.
    void Start(const fs::path& commands, const std::vector<std::string>& extra = {}) {
        const std::string log = (dir / "app.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Sends stderr to the same file as stdout, so Log() sees both.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const std::string serverArg = "127.0.0.1:" + std::to_string(server->port());
        std::vector<std::string> args{app.string(), "--fps",          "0", "--server", serverArg,
                                      "--commands", commands.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so args must not change from here until the
        // spawn. The same holds for env and envp.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The token file goes to a data folder of this run.
        std::vector<std::string> env{"XDG_DATA_HOME=" + dir.string(), "HOME=" + dir.string()};
        // Inherited values of the two variables are left out, so that each name occurs once, with
        // this run's folder.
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

    // A call by name through the host link, as the page makes it: the status and the reply body.
    struct Reply {
        int status = -1;
        std::string body;
    };
    // The three strings are pasted into the JSON as they are, so quotes or backslashes in them
    // must already be escaped. A status of -1 means that no link was found or no answer came.
    Reply Call(const std::string& object, const std::string& method, const std::string& arg) {
        // The client and token are set up on the first call and kept for the later ones.
        if (!link) {
            int port = 0;
            if (!HostLink(port, token)) return {};
            link = std::make_unique<httplib::Client>("127.0.0.1", port);
            link->set_read_timeout(20, 0);
        }
        const std::string body =
            R"({"object":")" + object + R"(","method":")" + method + R"(","arg":")" + arg + R"("})";
        auto res = link->Post("/call", {{"X-Host-Token", token}}, body, "application/json");
        return res ? Reply{res->status, res->body} : Reply{};
    }

    fs::path app, dir;
    std::unique_ptr<engine::RoomServer> server;
    // -1 means that nothing was started. TearDown must test for it, because kill with -1 would
    // signal every process the user may signal.
    pid_t pid = -1;
    std::unique_ptr<httplib::Client> link;
    std::string token;
};

} // namespace vqtest
