/*
 * Runs a StaticFileServer over a temporary folder and sends it real HTTP requests on 127.0.0.1.
 * SetUp lays out the folder, starts the server and points a client at the port the server reports;
 * TearDown takes these down in reverse. The tests cover served files, paths that lead out of the
 * folder, posted reports, a prompt stop and a missing folder.
 */
#include "engine/io/StaticFileServer.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "support/WorldTest.h"

namespace {

class StaticFileServerTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        root = std::filesystem::temp_directory_path() / ("vq-static-" + std::to_string(::getpid()));
        // Removes what an earlier run with the same process id may have left behind.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "site" / "api" / "booths");
        Write(root / "site" / "api" / "booths" / "1", "[{\"Number\":1}]");
        Write(root / "site" / "Booth Stand 1.png", "png");
        // Lies beside "site", not in it, so a request that returns it has left the served folder.
        // The symlink offers a second way to it from inside.
        Write(root / "secret.txt", "outside");
        std::filesystem::create_symlink(root / "secret.txt", root / "site" / "link.txt");
        server = std::make_unique<engine::StaticFileServer>(root / "site");
        server->AllowReportPrefix("/api/swagbag/");
        ASSERT_TRUE(server->Start());
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    }
    void TearDown() override {
        // The client goes first, so its connection is closed before the server is destroyed, and
        // the files are removed only after both.
        client.reset();
        server.reset();
        std::filesystem::remove_all(root);
        WorldTest::TearDown();
    }
    static void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }
    // Gives -1 when no answer came at all, which cannot be mistaken for an HTTP status.
    int Status(const std::string& path) {
        auto res = client->Get(path);
        return res ? res->status : -1;
    }
    std::filesystem::path root;
    std::unique_ptr<engine::StaticFileServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(StaticFileServerTest, ServesFilesOfItsFolder) {
    auto res = client->Get("/api/booths/1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "[{\"Number\":1}]");
    EXPECT_EQ(Status("/Booth%20Stand%201.png"), 200);
    EXPECT_EQ(server->baseUrl(), "http://127.0.0.1:" + std::to_string(server->port()) + "/");
}

TEST_F(StaticFileServerTest, PathsStayInsideTheFolder) {
    // Tries plain, percent-encoded and backslash forms, the symlink, folders and a missing file.
    // All get the same 404.
    for (const char* path : {"/../secret.txt", "/api/../../secret.txt", "/%2e%2e/secret.txt", "/..%2Fsecret.txt",
                             "/link.txt", "/api", "/", "/missing.png", "/api\\booths\\1"})
        EXPECT_EQ(Status(path), 404) << path;
}

TEST_F(StaticFileServerTest, ReportsAreAnsweredAndLoggedNothingElseIsWritten) {
    auto res = client->Post("/api/swagbag/1/14/9", "", "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    auto other = client->Post("/api/booths/1", "x", "text/plain");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 405);
    // Opened after the requests, so the line it finds was written by LogReports and not while the
    // POST was being answered.
    engine::LogCapture log;
    server->LogReports();
    EXPECT_TRUE(log.Contains("Sample site: report /api/swagbag/1/14/9 answered 200"));
    std::ifstream in(root / "site" / "api" / "booths" / "1");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "[{\"Number\":1}]");
}

// The application's exit waits for this: a client that keeps its connection
// alive after an answer must not hold it up.
TEST_F(StaticFileServerTest, StopsAtOnceWhileAClientKeepsItsConnection) {
    // The request below leaves its connection open, which is the state Stop has to cope with.
    client->set_keep_alive(true);
    ASSERT_EQ(Status("/api/booths/1"), 200);
    // Stop runs on its own thread so the test can time it. Should it take longer than 500 ms, the
    // check fails, but the wait below still lets it finish before TearDown destroys the server.
    auto stopped = std::async(std::launch::async, [&] { server->Stop(); });
    EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(500)), std::future_status::ready);
    stopped.wait();
}

TEST_F(StaticFileServerTest, AMissingFolderDoesNotStart) {
    engine::LogCapture log;
    engine::StaticFileServer none(root / "nope");
    EXPECT_FALSE(none.Start());
    EXPECT_TRUE(log.Contains("Static files: no folder"));
}

} // namespace
