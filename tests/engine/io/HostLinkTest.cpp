/*
 * Runs a HostLink server on the loopback address and talks to it as a page would, over HTTP, raw
 * sockets and a real browser. A call arrives on a server thread but is carried out by the frame
 * loop, so a test must keep frames running while its client waits on another thread. Calls need a
 * token in a header, an object or method opened beforehand and, when an Origin is sent, a
 * configured one. Events travel the other way, from the link to the pages that hold a stream open.
 */
#include "engine/io/HostLink.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CallOutcome.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/DataFolders.h"
#include "engine/io/JsonRecord.h"
#include "support/LocalHttpServer.h"
#include "support/WorldTest.h"

// POSIX leaves the declaration of this variable to the program. The browser test hands it to
// posix_spawn so that the child gets the same environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The component that calls land on. It records what reached it and on which thread, so that tests
// can tell a call that ran from one that was only answered.
class PageEntry : public engine::Behaviour {
    VQ_TYPE(PageEntry, engine::Behaviour)
public:
    // Static because AddComponent creates the instances and takes no arguments for them. The
    // fixture sets it in SetUp and clears it in TearDown; while it is null, AddObject sends no
    // events.
    static inline engine::HostLink* link = nullptr;
    std::vector<std::string> received;
    std::thread::id calledOn;
    // Sends a call event and then an eval event. The page in the browser test reports back when
    // the eval arrives, so the eval has to stay last.
    void AddObject(std::string json) {
        received.push_back(json);
        calledOn = std::this_thread::get_id();
        if (link) {
            link->CallPageFunction("fileLoaded", {json});
            link->EvaluateScript("document.title = 'done'");
        }
    }
    void TakeSnapshot() { received.push_back("<snapshot>"); }
    // Registered, yet out of a page's reach: it takes an int, and a call from a page carries text.
    // The link answers such a method as unknown.
    void SetCount(int) {}
    void Refuse(std::string json) {
        // The logged error comes back to the page as the text of the 422 answer, while the call to
        // Refuse below marks the call as failed.
        engine::Debug::LogError("Refuse: unknown key \"Unknown\"");
        engine::CallOutcome::Refuse();
        (void)json;
    }
    // Blocks the frame thread for 300 ms, longer than the 100 ms call timeout that the test of a
    // slow command sets.
    void SlowCommand(std::string arg) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        received.push_back(arg);
    }
    static void Register(engine::TypeInfo& type) {
        // These names are what a page sends as "method", so a rename here has to be matched in the
        // request bodies.
        type.Method("AddObject", &PageEntry::AddObject)
            .Method("TakeSnapshot", &PageEntry::TakeSnapshot)
            .Method("SetCount", &PageEntry::SetCount)
            .Method("SlowCommand", &PageEntry::SlowCommand)
            .Method("Refuse", &PageEntry::Refuse);
    }
};
VQ_DEFINE_TYPE(PageEntry)

class HostLinkTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        entry = engine::GameObject::Create("CommLineIn")->AddComponent<PageEntry>();
        // A second object with the same methods that is not opened to pages. It shows that
        // existing in the world is not enough to be called.
        engine::GameObject::Create("Other")->AddComponent<PageEntry>();
        PageEntry::link = &link;
        // The process id and the test's name keep tests that run at the same time from sharing a
        // token file.
        tokenFile = fs::temp_directory_path() / ("vq-token-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        engine::HostLinkSettings settings;
        settings.tokenFile = tokenFile;
        settings.allowedOrigins = {"http://127.0.0.1:9"};
        settings.callTimeoutMs = 3000;
        // Comes after the defaults and before Start, so a derived fixture can override a setting
        // while it still has an effect.
        Configure(settings);
        ASSERT_TRUE(link.Start(settings));
        link.AllowObject("CommLineIn");
    }
    // Hook for derived fixtures to change the settings; the plain fixture keeps the defaults set
    // above.
    virtual void Configure(engine::HostLinkSettings&) {}
    void TearDown() override {
        // Stops the server first, so that no request is being served while the pointer is cleared
        // and the world is torn down.
        link.Stop();
        PageEntry::link = nullptr;
        fs::remove(tokenFile);
        WorldTest::TearDown();
    }

    // Runs frames until the client thread has its answer.
    template <class T>
    T Await(std::future<T>& future) {
        // Calls are carried out inside RunFrame, so merely blocking on the future would leave the
        // client waiting until the call times out. Each turn waits up to 1 ms and then runs a
        // frame, for at most 5000 turns. After that, get blocks until the client itself gives up
        // or is answered.
        for (int i = 0; i < 5000 && future.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready; ++i)
            engine::Application::RunFrame(0.016f);
        return future.get();
    }

    httplib::Result Call(const std::string& body, httplib::Headers headers) {
        // The client blocks until it is answered, so it needs a thread of its own while this one
        // runs the frames.
        auto future = std::async(std::launch::async, [&, body, headers] {
            httplib::Client client("127.0.0.1", link.port());
            return client.Post("/call", headers, body, "application/json");
        });
        return Await(future);
    }
    // Reads the token at the time of the call, so it still fits after a test has restarted the
    // link.
    httplib::Headers WithToken() const { return {{"X-Host-Token", link.token()}}; }

    engine::HostLink link;
    PageEntry* entry = nullptr;
    fs::path tokenFile;
};

// The client posts from another thread, so finding this thread's id in the component shows that
// the link handed the call over to the frame loop.
TEST_F(HostLinkTest, CallIsDispatchedOnTheMainThread) {
    auto res = Call(R"({"object":"CommLineIn","method":"AddObject","arg":"{\"ID\":5}"})", WithToken());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_THAT(entry->received, ::testing::ElementsAre("{\"ID\":5}"));
    EXPECT_EQ(entry->calledOn, std::this_thread::get_id());

    // A method without a parameter can be called with no arg at all.
    auto noArg = Call(R"({"object":"CommLineIn","method":"TakeSnapshot"})", WithToken());
    EXPECT_EQ(noArg->status, 200);
    EXPECT_EQ(entry->received.back(), "<snapshot>");
}

TEST_F(HostLinkTest, TokenIsRequired) {
    const std::string body = R"({"object":"CommLineIn","method":"AddObject","arg":"x"})";
    EXPECT_EQ(Call(body, {})->status, 401);
    EXPECT_EQ(Call(body, {{"X-Host-Token", "wrong"}})->status, 401);
    // The right token with one more character must fail, which a comparison of the beginning only
    // would let through.
    EXPECT_EQ(Call(body, {{"X-Host-Token", link.token() + "x"}})->status, 401);
    EXPECT_TRUE(entry->received.empty());

    // The generated token went to the owner-only file, not to the log.
    auto text = engine::DataFolders::ReadAllText(tokenFile);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, link.token() + "\n");
    // The mask leaves just the permission bits, so the comparison demands read and write for the
    // owner and nothing for anyone else.
    EXPECT_EQ(fs::status(tokenFile).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_GE(link.token().size(), 32u);
}

// A browser's EventSource cannot set headers, so the stream has to accept the token in its
// address. A call can set headers, and there the same token in the query must not count.
TEST_F(HostLinkTest, TokenInTheQueryCountsOnlyOnTheEventStream) {
    auto future = std::async(std::launch::async, [&] {
        httplib::Client client("127.0.0.1", link.port());
        return client.Post(("/call?token=" + link.token()).c_str(), R"({"object":"CommLineIn","method":"AddObject"})",
                           "application/json");
    });
    EXPECT_EQ(Await(future)->status, 401);
    EXPECT_TRUE(entry->received.empty());
}

TEST_F(HostLinkTest, AnOperationThatRefusesItsArgumentAnswers422WithItsError) {
    auto res = Call(R"({"object":"CommLineIn","method":"Refuse","arg":"{\"Unknown\":1}"})", WithToken());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 422);
    EXPECT_EQ(res->body, R"({"ok":false,"error":"Refuse: unknown key \"Unknown\""})");
    // A good call straight afterwards must answer ok, which shows that the refusal belongs to one
    // call and does not stick.
    res = Call(R"({"object":"CommLineIn","method":"AddObject","arg":"{}"})", WithToken());
    EXPECT_EQ(res->body, R"({"ok":true})");
}

TEST_F(HostLinkTest, AFormBodyHasTheSameSizeLimitAsJson) {
    const std::string list(20000, 'x'); // past the server's own form limit
    const std::string body = R"({"object":"CommLineIn","method":"AddObject","arg":")" + list + "\"}";
    // The content type is the only difference between the two rounds, so both must get 200 and
    // both must reach the component. Each round awaits its client before the loop goes on, because
    // the lambda refers to the loop variable.
    for (const char* type : {"application/json", "application/x-www-form-urlencoded"}) {
        auto future = std::async(std::launch::async, [&] {
            httplib::Client client("127.0.0.1", link.port());
            return client.Post("/call", WithToken(), body, type);
        });
        auto res = Await(future);
        ASSERT_TRUE(res) << type;
        EXPECT_EQ(res->status, 200) << type << " " << res->body;
    }
    EXPECT_EQ(entry->received.size(), 2u);
}

// The object name holds a real line break once the JSON is read. The link first writes it as a
// backslash and an n, and encoding the answer as JSON doubles that backslash, hence the two in the
// expected text.
TEST_F(HostLinkTest, NamesAreEchoedAndLoggedEscapedAndCut) {
    engine::LogCapture log;
    auto res = Call(R"({"object":"CommLineIn\nError: forged","method":"AddObject","arg":""})", WithToken());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    EXPECT_THAT(res->body, ::testing::HasSubstr(R"(unknown object \"CommLineIn\\nError: forged\")"));
    const std::string longName(300, 'm');
    res = Call(R"({"object":"CommLineIn","method":")" + longName + R"(","arg":""})", WithToken());
    // A name of 300 characters is cut to 100 and marked with three dots. Looking for 101 in a row
    // below makes sure that not one more slips through.
    EXPECT_THAT(res->body, ::testing::HasSubstr(std::string(100, 'm') + "...\\\""));
    EXPECT_THAT(res->body, ::testing::Not(::testing::HasSubstr(std::string(101, 'm'))));
    // A line break in a log entry would let a name sent by a page pass for an entry of its own.
    for (const std::string& text : log.Texts()) EXPECT_EQ(text.find('\n'), std::string::npos) << text;
}

// A raw connection that sends what it is given and keeps the socket open.
class RawConnection {
public:
    // Connects to the loopback address at once and leaves the outcome in connected(), since a
    // constructor cannot return it.
    explicit RawConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    bool connected() const { return connected_; }
    // Writing to a socket the server has closed would raise SIGPIPE and end the test process, so
    // MSG_NOSIGNAL turns that into an error. The result is dropped because closed connections are
    // part of these tests.
    void Send(std::string_view text) { (void)!::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
    // True once the server has closed the connection; does not wait.
    bool ClosedNow() {
        pollfd p{fd_, POLLIN, 0};
        char buffer[512];
        // A poll with no wait comes first, as the read would otherwise block on a silent open
        // socket. A read of 0 means the server closed, and a negative one counts as closed too.
        // Bytes that did arrive are thrown away, and once set, closed_ stays set.
        if (!closed_ && ::poll(&p, 1, 0) > 0 && ::read(fd_, buffer, sizeof buffer) <= 0) closed_ = true;
        return closed_;
    }
    // What arrives until the server closes the connection or `ms` pass; closed() tells which.
    std::string Read(int ms) {
        std::string got;
        char buffer[4096];
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // The body runs at least once, so Read(0) still polls for up to 20 ms and updates closed_.
        // In a do loop, continue jumps to the condition, so the deadline also holds while nothing
        // arrives.
        do {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            got.append(buffer, static_cast<size_t>(n));
        } while (std::chrono::steady_clock::now() < deadline);
        return got;
    }
    bool closed() const { return closed_; }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};

class SlowClientTest : public HostLinkTest {
protected:
    void Configure(engine::HostLinkSettings& settings) override {
        settings.connections.requestReadSeconds = 2;
        // Leaves room for the slow connections and the real call, since they all come from the
        // same address.
        settings.connections.maxConnectionsPerClient = 24;
        // Past the read limit: this test is about requests that are slow, not tokenless.
        settings.connections.tokenWaitMs = 3000;
    }
};

TEST_F(SlowClientTest, CallsAreAnsweredWhileSlowConnectionsAreOpenAndTheSlowOnesAreClosed) {
    engine::LogCapture log;
    // More half-sent requests than the server's usual thread pool holds.
    const int slowCount = static_cast<int>(std::max(8u, std::thread::hardware_concurrency())) + 2;
    // Keeps one place free under the limit of 24 for the call below. With 8 hardware threads or
    // fewer the count is 10.
    ASSERT_LT(slowCount, 24);
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < slowCount; ++i) {
        slow.push_back(std::make_unique<RawConnection>(link.port()));
        ASSERT_TRUE(slow.back()->connected());
        // The blank line that ends the headers is left out, so the server keeps waiting for the
        // rest of the request.
        slow.back()->Send("POST /call HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        // One at a time, so the kernel's accept queue never overflows and delays the call.
        for (int k = 0; k < 2000 && link.openConnections() <= i; ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(link.openConnections(), slowCount);
    auto res = Call(R"({"object":"CommLineIn","method":"AddObject","arg":"still answered"})", WithToken());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_THAT(entry->received, ::testing::ElementsAre("still answered"));
    // closed() only repeats what the last read found, so a short read has to come first.
    slow.front()->Read(0);
    EXPECT_FALSE(slow.front()->closed()); // answered while they were open

    // Past the read limit the server closes them.
    for (auto& connection : slow) {
        // Returns as soon as the server closes. The 5 s are an upper bound that leaves a margin
        // over the 2 s read limit.
        connection->Read(5000);
        EXPECT_TRUE(connection->closed());
    }
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "its request was not read within 2 s"));
}

class ConnectionLimitTest : public HostLinkTest {
protected:
    // With both limits at 4, tokenless connections can fill every place. The fifth one then shows
    // who has to give way.
    void Configure(engine::HostLinkSettings& settings) override {
        settings.connections.maxConnectionsPerClient = 4;
        settings.connections.maxTokenlessPerClient = 4;
    }
};

TEST_F(ConnectionLimitTest, OverTheLimitTheOldestTokenlessConnectionGoesAndOnesWithTheTokenStay) {
    engine::LogCapture log;
    // Tokenless connections make room for a new one, the oldest first.
    std::vector<std::unique_ptr<RawConnection>> tokenless;
    for (int i = 0; i < 4; ++i) {
        tokenless.push_back(std::make_unique<RawConnection>(link.port()));
        // Waits until the server has counted this connection, so that the order of age is certain
        // and the first in the list is the oldest.
        for (int k = 0; k < 2000 && link.openConnections() <= i; ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    RawConnection fifth(link.port());
    // The fifth connection makes the server close the oldest one, and this read sees it happen.
    // The newcomer itself must stay open.
    tokenless.front()->Read(500);
    EXPECT_TRUE(tokenless.front()->closed());
    fifth.Read(0);
    EXPECT_FALSE(fifth.closed());
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "closed the oldest connection from 127.0.0.1 that showed no token"));
    // Closes the remaining old connections from this side, so that only the fifth is left to run
    // into the token wait.
    tokenless.clear();
    fifth.Read(1500); // closed by the token wait
    EXPECT_TRUE(fifth.closed());

    // Connections that showed the token are never crowded out: the new one is refused.
    std::vector<std::unique_ptr<RawConnection>> pages;
    const std::string request = "GET /events?token=" + link.token() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (int i = 0; i < 4; ++i) {
        pages.push_back(std::make_unique<RawConnection>(link.port()));
        pages.back()->Send(request);
        // connectedPages counts open event streams, so reaching the next number shows that the
        // token was accepted and not just that a socket was opened.
        for (int k = 0; k < 2000 && link.connectedPages() <= i; ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(link.connectedPages(), 4);
    // All four places now belong to connections with the token. None may be closed for the
    // newcomer, so this one is turned away.
    RawConnection over(link.port());
    over.Read(2000);
    EXPECT_TRUE(over.closed());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "refused a connection from 127.0.0.1"));
    for (auto& page : pages) {
        page->Read(0);
        EXPECT_FALSE(page->closed());
    }
}

// Every page request comes from 127.0.0.1: sockets that drip a request without
// ever showing a token, re-opened as soon as they are closed, must not keep
// the page's calls out.
TEST_F(HostLinkTest, CallsAreAnsweredWhileAHundredTokenlessSocketsDrip) {
    std::atomic<bool> done{false};
    std::atomic<int> opened{0}, reopened{0};
    // Opens the sockets and keeps them dripping on a thread of its own, because the test's thread
    // has to run frames for the calls.
    std::thread dripper([&] {
        std::vector<std::unique_ptr<RawConnection>> sockets;
        // Ends inside a header's value, so each "x" sent later makes the header longer and the
        // request is never complete.
        const std::string start = "POST /call HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: ";
        for (int i = 0; i < 100; ++i) {
            sockets.push_back(std::make_unique<RawConnection>(link.port()));
            sockets.back()->Send(start);
            ++opened;
        }
        while (!done) {
            for (auto& socket : sockets) {
                if (socket->ClosedNow()) {
                    // Takes the place of the closed socket at once, which keeps the pressure up
                    // for as long as the calls run.
                    socket = std::make_unique<RawConnection>(link.port());
                    socket->Send(start);
                    ++reopened;
                } else {
                    socket->Send("x");
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // Under load the link accepts slowly; the calls start once most are open.
    for (int i = 0; i < 2000 && opened < 100; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    int answered = 0;
    for (int i = 0; i < 30; ++i) {
        auto res = Call(R"({"object":"CommLineIn","method":"AddObject","arg":"call"})", WithToken());
        // A failed request gives an empty result, so that is tested before the status is read.
        // Both count as not answered.
        answered += res && res->status == 200;
    }
    // Taken before the dripper is told to stop, so the number covers only the time up to the last
    // call.
    const int reopenedDuringCalls = reopened;
    done = true;
    // Joined before the checks, as the thread uses this function's locals by reference.
    dripper.join();
    EXPECT_EQ(answered, 30);
    std::printf("tokenless sockets opened %d, re-opened while the calls ran %d\n", opened.load(), reopenedDuringCalls);
}

// Opens the streams one after another and waits for each to be counted, so that the ninth is
// surely the one over the limit. It must get a 503, and the eight that are open must stay.
TEST_F(HostLinkTest, AtMostEightEventStreams) {
    engine::LogCapture log;
    std::vector<std::unique_ptr<RawConnection>> pages;
    const std::string request = "GET /events?token=" + link.token() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (int i = 0; i < 8; ++i) {
        pages.push_back(std::make_unique<RawConnection>(link.port()));
        pages.back()->Send(request);
        for (int k = 0; k < 2000 && link.connectedPages() <= i; ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(link.connectedPages(), 8);
    RawConnection ninth(link.port());
    ninth.Send(request);
    EXPECT_THAT(ninth.Read(2000), ::testing::HasSubstr("503"));
    EXPECT_EQ(link.connectedPages(), 8);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "refused an event stream"));
}

TEST_F(HostLinkTest, OnlyConfiguredOrigins) {
    const std::string body = R"({"object":"CommLineIn","method":"AddObject","arg":"x"})";
    // Carries the right token, so the Origin alone decides the refusal.
    auto foreign = WithToken();
    foreign.emplace("Origin", "http://evil.example");
    auto refused = Call(body, foreign);
    EXPECT_EQ(refused->status, 403);
    // Without this header a browser keeps the answer from the foreign page's script.
    EXPECT_FALSE(refused->has_header("Access-Control-Allow-Origin"));
    EXPECT_TRUE(entry->received.empty());

    auto allowed = WithToken();
    allowed.emplace("Origin", "http://127.0.0.1:9");
    auto ok = Call(body, allowed);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:9");

    httplib::Client client("127.0.0.1", link.port());
    // A browser asks this way before it sends a call with a custom header. The request carries no
    // token and no frames run here, so the server has to answer it by itself.
    auto preflight = client.Options("/call", {{"Origin", "http://127.0.0.1:9"},
                                              {"Access-Control-Request-Method", "POST"},
                                              {"Access-Control-Request-Headers", "x-host-token,content-type"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_THAT(preflight->get_header_value("Access-Control-Allow-Headers"), ::testing::HasSubstr("X-Host-Token"));
    auto foreignPreflight = client.Options("/call", {{"Origin", "http://evil.example"}});
    EXPECT_EQ(foreignPreflight->status, 403);
}

// A name that cannot be called gives 404, a body that cannot be read gives 400. "Other" exists but
// is not opened, and its answer is the same as for a missing object. The errors are matched as
// they stand in the JSON answer, with a backslash before each quote.
TEST_F(HostLinkTest, UnknownObjectsMethodsAndBadBodiesAreRefused) {
    engine::LogCapture log;
    struct Case {
        const char* body;
        int status;
        const char* error;
    };
    for (const Case& c : std::vector<Case>{
             {R"({"object":"Nobody","method":"AddObject","arg":""})", 404, "unknown object \\\"Nobody\\\""},
             {R"({"object":"Other","method":"AddObject","arg":""})", 404, "unknown object \\\"Other\\\""},
             {R"({"object":"CommLineIn","method":"Destroy","arg":""})", 404, "unknown method \\\"Destroy\\\""},
             {R"({"object":"CommLineIn","method":"SetCount","arg":"1"})", 404, "unknown method"},
             {R"({"object":"CommLineIn","method":"AddObject","arg":5})", 400, "expected"},
             {R"({"object":"CommLineIn","method":"AddObject","extra":1})", 400, "unknown key"},
             {R"({"object":"CommLineIn")", 400, "parse error"},
             {R"(["CommLineIn"])", 400, "expected a JSON object"}}) {
        auto res = Call(c.body, WithToken());
        ASSERT_TRUE(res) << c.body;
        EXPECT_EQ(res->status, c.status) << c.body;
        EXPECT_THAT(res->body, ::testing::HasSubstr(c.error)) << c.body;
    }
    // No refused call may have reached the component, whatever its status.
    EXPECT_TRUE(entry->received.empty());
}

TEST_F(HostLinkTest, CallThatTheFrameLoopDoesNotTakeTimesOutAndIsDropped) {
    engine::HostLinkSettings quick;
    // The link is already running from SetUp, so it is stopped before it starts again with other
    // settings. The object is opened anew after the restart.
    link.Stop();
    quick.token = "fixed-token-for-this-test";
    quick.callTimeoutMs = 100;
    ASSERT_TRUE(link.Start(quick));
    link.AllowObject("CommLineIn");
    httplib::Client client("127.0.0.1", link.port());
    // Posts from the test's own thread, so no frame can run in the meantime and the 100 ms pass
    // with the call still waiting.
    auto res = client.Post("/call", {{"X-Host-Token", "fixed-token-for-this-test"}},
                           R"({"object":"CommLineIn","method":"AddObject","arg":"late"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 503);
    // The page was told that the call failed, so this late frame must not carry it out.
    engine::Application::RunFrame(0.016f);
    EXPECT_TRUE(entry->received.empty());
}

// "Other" as a whole stays closed. Opening one of its methods must not let its neighbour AddObject
// through.
TEST_F(HostLinkTest, AnAllowedMethodOpensThatMethodOnly) {
    link.AllowMethod("Other", "TakeSnapshot");
    auto allowed = Call(R"({"object":"Other","method":"TakeSnapshot","arg":""})", WithToken());
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->status, 200) << allowed->body;
    auto refused = Call(R"({"object":"Other","method":"AddObject","arg":"x"})", WithToken());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 404);
}

// The timeout covers only the wait until a frame takes the call. Once it has begun, the answer
// waits for its end, here after 300 ms with a timeout of 100 ms.
TEST_F(HostLinkTest, CallTakenBeforeTheTimeoutIsAnsweredWithItsOutcome) {
    engine::HostLinkSettings quick;
    link.Stop();
    quick.token = "fixed-token-for-this-test";
    quick.callTimeoutMs = 100; // shorter than the command takes
    ASSERT_TRUE(link.Start(quick));
    link.AllowObject("CommLineIn");
    auto res = Call(R"({"object":"CommLineIn","method":"SlowCommand","arg":"once"})",
                    {{"X-Host-Token", "fixed-token-for-this-test"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body; // ran: a page that retried would run it twice
    EXPECT_THAT(entry->received, ::testing::ElementsAre("once"));
}

TEST_F(HostLinkTest, EventsReachConnectedPagesInOrder) {
    link.CallPageFunction("SettingEdited", {"{\"Shadows\":\"True\"}"}); // before any page: kept for the first one
    std::promise<std::string> stream;
    auto streamed = stream.get_future();
    std::thread reader([&] {
        httplib::Client client("127.0.0.1", link.port());
        std::string got;
        // The receiver gets the stream in pieces of any size, so it collects them and searches the
        // whole text. Returning false ends the request, which would otherwise stay open.
        client.Get(("/events?token=" + link.token()).c_str(), [&](const char* data, size_t size) {
            got.append(data, size);
            return got.find("engineImageUploaded") == std::string::npos; // stop after the last one
        });
        stream.set_value(got);
    });
    // The later events are sent only once the page is connected, so that just the first one
    // depends on being kept.
    for (int i = 0; i < 2000 && link.connectedPages() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    link.EvaluateScript("alert(\"a\\nb\")");
    link.CallPageFunction("engineImageUploaded", {"x", "y"});
    ASSERT_EQ(streamed.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    reader.join();
    // Each event is a line with its kind, a line with its data as JSON and a blank line that ends
    // it. The kept event comes first and the rest follow in the order they were sent.
    EXPECT_EQ(streamed.get(), "event: call\ndata: {\"function\":\"SettingEdited\",\"args\":[\"{\\\"Shadows\\\":"
                              "\\\"True\\\"}\"]}\n\n"
                              "event: eval\ndata: {\"script\":\"alert(\\\"a\\\\nb\\\")\"}\n\n"
                              "event: call\ndata: {\"function\":\"engineImageUploaded\",\"args\":[\"x\",\"y\"]}\n\n");
}

// Instances side by side each keep their token in a file named after their port.
TEST(HostLinkTokenFileTest, OneFilePerPortRemovedOnStopAndStaleOnesRemovedAtStart) {
    const fs::path folder = fs::temp_directory_path() / ("vq-tokens-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Makes the link put its token files into this folder, since the links below start without a
    // token file of their own in the settings.
    engine::DataFolders::SetPersistentDataPath(folder);
    // A killed run's file: nobody holds it.
    engine::DataFolders::WriteAllTextAtomic(folder / "host-link-token-1", "old\n");
    {
        engine::HostLink first, second;
        ASSERT_TRUE(first.Start());
        EXPECT_FALSE(fs::exists(folder / "host-link-token-1"));
        ASSERT_TRUE(second.Start()); // the first one's file is held: it stays
        const fs::path firstFile = folder / ("host-link-token-" + std::to_string(first.port()));
        const fs::path secondFile = folder / ("host-link-token-" + std::to_string(second.port()));
        EXPECT_EQ(first.tokenFile(), firstFile);
        EXPECT_EQ(engine::DataFolders::ReadAllText(firstFile).value_or(""), first.token() + "\n");
        EXPECT_EQ(engine::DataFolders::ReadAllText(secondFile).value_or(""), second.token() + "\n");
        EXPECT_NE(first.token(), second.token());
        // One link is stopped by hand and must remove its own file only. The other is left to its
        // destructor, and the empty folder after the block shows that it cleans up as well.
        first.Stop();
        EXPECT_FALSE(fs::exists(firstFile));
        EXPECT_TRUE(fs::exists(secondFile));
    }
    EXPECT_TRUE(fs::is_empty(folder));
    // The path is global to the process, so it is reset before the folder goes away and later
    // tests do not write there.
    engine::DataFolders::SetPersistentDataPath({});
    fs::remove_all(folder);
}

// The refusal comes while no frames run, so the token is checked on the server's side before the
// frame loop is involved.
TEST_F(HostLinkTest, EventsNeedTheToken) {
    httplib::Client client("127.0.0.1", link.port());
    auto res = client.Get("/events");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401);
}

// ---- a real page in headless Chromium ----

std::string FindChromium() {
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser", "/usr/bin/google-chrome"})
        if (::access(path, X_OK) == 0) return path;
    return {};
}

class HostLinkPageTest : public HostLinkTest {
protected:
    // SetUp calls this before the link starts. The page server has to run by then, because its
    // port is part of the origin that the link must accept.
    void Configure(engine::HostLinkSettings& settings) override {
        ASSERT_TRUE(pageServer.Start());
        settings.allowedOrigins = {"http://127.0.0.1:" + std::to_string(pageServer.port())};
    }
    vqtest::LocalHttpServer pageServer;
};

// Takes the whole round trip: the page opens the stream, posts a call when it is open, the
// component answers with two events, and the page sends what it showed back to its own server.
TEST_F(HostLinkPageTest, PageSendsACommandAndShowsTheEvents) {
    std::string chromium = FindChromium();
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";

    // The page posts its log when the eval event arrives. The reply to the call may come before or
    // after that, so the checks below do not ask for it.
    std::string page = R"(<!doctype html><html><body><pre id="log"></pre><script>
const base = "http://127.0.0.1:LINKPORT", token = "TOKEN";
const log = document.getElementById("log");
function show(line) { log.textContent += line + "\n"; }
function report() { fetch("/result", {method: "POST", body: log.textContent}); }
const events = new EventSource(base + "/events?token=" + token);
events.addEventListener("call", e => show("call " + e.data));
events.addEventListener("eval", e => { show("eval " + e.data); report(); });
events.onopen = () => fetch(base + "/call", {method: "POST",
    headers: {"Content-Type": "application/json", "X-Host-Token": token},
    body: JSON.stringify({object: "CommLineIn", method: "AddObject", arg: "{\"ID\":5}"})})
  .then(r => r.json()).then(j => show("reply " + JSON.stringify(j)));
</script></body></html>)";
    // The port is known only at run time, so it is filled in here. The lengths 8 and 5 are those
    // of the placeholders and must change with them.
    page.replace(page.find("LINKPORT"), 8, std::to_string(link.port()));
    page.replace(page.find("TOKEN"), 5, link.token());
    std::promise<std::string> result;
    auto shown = result.get_future();
    // A promise can be set only once and throws the second time, so a repeated report from the
    // page is ignored.
    std::once_flag once;
    pageServer.http().Get("/page.html",
                          [&](const httplib::Request&, httplib::Response& res) { res.set_content(page, "text/html"); });
    pageServer.http().Post("/result", [&](const httplib::Request& req, httplib::Response&) {
        std::call_once(once, [&] { result.set_value(req.body); });
    });

    // A profile of its own keeps the run apart from a browser that the user has open.
    fs::path profile = fs::temp_directory_path() / ("vq-chromium-" + std::to_string(::getpid()));
    std::vector<std::string> args = {chromium,
                                     "--headless=new",
                                     "--no-sandbox",
                                     "--disable-gpu",
                                     "--disable-dev-shm-usage",
                                     "--no-first-run",
                                     "--disable-extensions",
                                     "--user-data-dir=" + profile.string(),
                                     pageServer.Url("/page.html")};
    // posix_spawn wants writable C strings with a null pointer at the end. The pointers lead into
    // args, which must not change until the child is started.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP); // its own group, so its helpers end with it
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, chromium.c_str(), nullptr, &attr, argv.data(), environ), 0);
    posix_spawnattr_destroy(&attr);

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The page's call is carried out by these frames, so they run until the report is in or 60 s
    // have passed.
    while (shown.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline)
        engine::Application::RunFrame(0.016f);
    ::kill(-pid, SIGTERM);
    // Gives the browser up to 5 s, 100 turns of 50 ms, to end by itself. What is left of its
    // process group is then killed, and the negative pid reaches the helpers too.
    for (int i = 0; i < 100 && ::waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // Done after the processes have ended, as a running browser would go on writing to the folder.
    fs::remove_all(profile);

    // Checked only after the cleanup, so that a page that never reported leaves neither a browser
    // nor a profile behind.
    ASSERT_EQ(shown.wait_for(std::chrono::seconds(0)), std::future_status::ready) << "the page never reported";
    std::string text = shown.get();
    EXPECT_THAT(entry->received, ::testing::ElementsAre("{\"ID\":5}"));
    EXPECT_THAT(text, ::testing::HasSubstr("call {\"function\":\"fileLoaded\",\"args\":[\"{\\\"ID\\\":5}\"]}"));
    EXPECT_THAT(text, ::testing::HasSubstr("eval {\"script\":\"document.title = 'done'\"}"));
}

} // namespace
