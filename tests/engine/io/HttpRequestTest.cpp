/*
 * Exercises HTTP requests end to end against a real server on the local machine. A test registers
 * routes, sends requests, then pumps application frames until they report done, because results
 * are delivered on the frame thread while the server answers on its own. Settings such as timeout,
 * reply kind and allowed redirect hosts are assigned between creating a request and sending it.
 * Checks are made from both ends: the result, error and text on the client, and the requests the
 * server recorded.
 */
#include "engine/io/HttpRequest.h"

#include <chrono>
#include <condition_variable>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <zlib.h>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/TextCodec.h"
#include "support/LocalHttpServer.h"
#include "support/WorldTest.h"

namespace {

using engine::HttpRequest;
using engine::HttpResult;

class HttpRequestTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, then the common routes are registered before the
        // server starts. A failed start is a fatal failure, so googletest skips the test body
        // instead of running it without a server.
        WorldTest::SetUp();
        auto& http = server.http();
        http.Get("/text",
                 [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        http.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The explicit length 7 is needed because the data holds a zero byte; built from the
            // bare literal, the string would end after PNG and the binary check would lose its
            // last three bytes.
            res.set_content(std::string("\x89PNG\0\x01\xff", 7), "image/png");
        });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nothing here", "text/plain");
        });
        http.Get("/teapot", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        http.Get("/slow", [](const httplib::Request& req, httplib::Response& res) {
            // Sleeps on the server's side for the ms given in the query and echoes that number as
            // the body, so a test can tell which delayed request a reply belongs to.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.get_param_value("ms"))));
            res.set_content(req.get_param_value("ms"), "text/plain");
        });
        http.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        http.Post("/echo",
                  [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.body, "text/plain"); });
        ASSERT_TRUE(server.Start());
    }

    // Frames until the request is done (real time passes; the server answers on its own thread).
    static void RunUntilDone(const std::shared_ptr<HttpRequest>& request, int maxFrames = 2000) {
        // The bound keeps a request that never completes from hanging the run: 2000 frames with 2
        // ms pauses is at least 4 seconds. Running out is not reported here, so callers must check
        // the outcome themselves.
        for (int i = 0; i < maxFrames && !request->isDone(); ++i) {
            engine::Application::RunFrame(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // googletest builds a new fixture for each test, so the list of received requests starts empty
    // and tests can assert exact counts.
    vqtest::LocalHttpServer server;
};

TEST_F(HttpRequestTest, GetTextAndBytes) {
    auto text = HttpRequest::Get(server.Url("/text"))->Send();
    auto bytes = HttpRequest::Get(server.Url("/bytes"))->Send();
    EXPECT_FALSE(text->isDone()); // nothing completes outside the frame loop
    // Both requests are already in flight, and the frames pumped for the first also advance the
    // second, so the second call often has little left to wait for.
    RunUntilDone(text);
    RunUntilDone(bytes);
    EXPECT_EQ(text->result(), HttpResult::Success);
    EXPECT_EQ(text->responseCode(), 200);
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(text->error(), "");
    EXPECT_EQ(bytes->bytes(), (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0, 1, 0xff}));
    EXPECT_FLOAT_EQ(text->progress(), 1.0f);
}

TEST_F(HttpRequestTest, HttpErrorsReadCodeAndReason) {
    auto missing = HttpRequest::Get(server.Url("/missing"))->Send();
    auto failing = HttpRequest::Get(server.Url("/teapot"))->Send();
    RunUntilDone(missing);
    RunUntilDone(failing);
    EXPECT_EQ(missing->result(), HttpResult::ProtocolError);
    EXPECT_TRUE(missing->isHttpError());
    EXPECT_FALSE(missing->isNetworkError());
    EXPECT_EQ(missing->error(), "404 Not Found");
    EXPECT_EQ(missing->responseCode(), 404);
    // An HTTP error still delivers the body the server sent along with it, unlike the connection
    // errors tested below, which leave the text empty.
    EXPECT_EQ(missing->text(), "nothing here");
    EXPECT_EQ(failing->error(), "500 Internal Server Error");
}

TEST_F(HttpRequestTest, NetworkErrorIsToldApartFromHttpError) {
    // Nothing listens on the chosen port, so the connection fails before any status line exists.
    // That is why the response code stays 0 and the error text is checked just for being present.
    auto refused = HttpRequest::Get("http://127.0.0.1:" + std::to_string(vqtest::UnusedLocalPort()) + "/")->Send();
    RunUntilDone(refused);
    EXPECT_EQ(refused->result(), HttpResult::ConnectionError);
    EXPECT_TRUE(refused->isNetworkError());
    EXPECT_FALSE(refused->isHttpError());
    EXPECT_EQ(refused->responseCode(), 0);
    EXPECT_FALSE(refused->error().empty());
    EXPECT_TRUE(refused->text().empty());
}

TEST_F(HttpRequestTest, OnlyWebProtocols) {
    // A file URL must end as a network error with empty text, which shows that no local file
    // content reaches the caller.
    auto file = HttpRequest::Get("file:///etc/passwd")->Send();
    RunUntilDone(file);
    EXPECT_TRUE(file->isNetworkError());
    EXPECT_TRUE(file->text().empty());
}

TEST_F(HttpRequestTest, Timeout) {
    auto slow = HttpRequest::Get(server.Url("/slow?ms=1500"));
    // The server would answer after 1500 ms, so finishing in under 1400 ms means the one-second
    // timeout ended the request and not a late reply. It is set before Send so that it applies to
    // this transfer.
    slow->timeout = 1;
    slow->Send();
    auto start = std::chrono::steady_clock::now();
    RunUntilDone(slow);
    EXPECT_TRUE(slow->isNetworkError());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
}

TEST_F(HttpRequestTest, SeveralInFlightCompleteInAnyOrder) {
    std::vector<std::string> order;
    auto slow = HttpRequest::Get(server.Url("/slow?ms=400"));
    auto fast = HttpRequest::Get(server.Url("/slow?ms=10"));
    // The callbacks run inside RunFrame on the test's own thread, so they can append to the vector
    // without a lock.
    slow->OnCompleted([&](engine::AsyncOperation&) { order.push_back("slow"); });
    fast->OnCompleted([&](engine::AsyncOperation&) { order.push_back("fast"); });
    slow->Send();
    fast->Send();
    // The count is exactly 2 here because completion needs a frame and none has run since the
    // sends.
    EXPECT_EQ(HttpRequest::runningCount(), 2);
    // The 400 ms request was sent first but the 10 ms one should complete first. Waiting on the
    // slow one pumps frames for both, so the recorded order comes from the replies and not from
    // the order of these two calls.
    RunUntilDone(slow);
    RunUntilDone(fast);
    EXPECT_THAT(order, ::testing::ElementsAre("fast", "slow"));
    EXPECT_EQ(slow->text(), "400");
    EXPECT_EQ(HttpRequest::runningCount(), 0);
}

TEST_F(HttpRequestTest, FollowsRedirects) {
    auto r = HttpRequest::Get(server.Url("/redirect"))->Send();
    RunUntilDone(r);
    EXPECT_EQ(r->text(), "hello");
}

// A redirect may lead only to the request's allowed hosts, checked at each hop
// before anything is sent there; without a list any host is followed.
TEST_F(HttpRequestTest, RedirectsFollowOnlyToAllowedHosts) {
    vqtest::LocalHttpServer other;
    other.http().Post("/capture",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("got", "text/plain"); });
    ASSERT_TRUE(other.Start());
    const std::string away = other.Url("/capture");
    server.http().Post("/upload", [away](const httplib::Request&, httplib::Response& res) {
        // Status 307 keeps the method and body, so a followed redirect would post the body again
        // to the other server. That makes the other server's request count a direct sign of
        // whether anything was sent there.
        res.status = 307;
        res.set_header("Location", away);
    });
    // Two hops: the first stays on the host, the second leaves it.
    server.http().Post("/hop", [this](const httplib::Request&, httplib::Response& res) {
        res.status = 307;
        res.set_header("Location", server.Url("/upload"));
    });
    const std::string self = "127.0.0.1:" + std::to_string(server.port());
    struct Case {
        const char* path;
        std::vector<std::string> hosts;
        bool reachesOther;
    };
    // The second case catches a check made on the first hop alone: /hop leads to /upload on the
    // allowed server, which then points away. The last case has an empty list, which allows any
    // host.
    const Case cases[] = {{"/upload", {self}, false}, {"/hop", {self}, false}, {"/upload", {}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh capture per case keeps a message logged by one case from satisfying the check of
        // the next.
        engine::LogCapture log;
        const size_t before = other.received().size();
        auto r = HttpRequest::PostText(server.Url(c.path), "image=secret");
        r->redirectHosts = c.hosts;
        // The log name replaces the method and URL in the logged message: the refusal names
        // "capture", whereas the oversized replies tested further down, sent without a name, are
        // logged as GET plus the address.
        r->logName = "capture";
        r->Send();
        RunUntilDone(r);
        EXPECT_EQ(other.received().size(), before + (c.reachesOther ? 1 : 0));
        if (c.reachesOther) {
            EXPECT_EQ(r->text(), "got");
            continue;
        }
        EXPECT_EQ(r->result(), HttpResult::ConnectionError);
        EXPECT_EQ(r->error(), "redirected to a host that is not allowed");
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Refused the redirect of capture to 127.0.0.1:" +
                                                             std::to_string(other.port()) + ": not an allowed host"));
    }
    // A redirect within an allowed host is followed.
    auto r = HttpRequest::Get(server.Url("/redirect"));
    r->redirectHosts = {self};
    r->Send();
    RunUntilDone(r);
    EXPECT_EQ(r->text(), "hello");
}

TEST_F(HttpRequestTest, PostBodiesAsTheServerReceivesThem) {
    auto text = HttpRequest::PostText(server.Url("/echo"), "a b&c=d/é")->Send();
    auto form = HttpRequest::PostForm(server.Url("/echo"), {{"scenedata", "e30="}, {"scenename", "my scene"}})->Send();
    RunUntilDone(text);
    RunUntilDone(form);
    auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    for (const auto& r : received) EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
    // The two posts may arrive in either order. The echo route returns the body it got, so
    // comparing it with the text reply tells which record is which.
    auto textRequest = received[0].body == text->text() ? received[0] : received[1];
    auto formRequest = received[0].body == text->text() ? received[1] : received[0];
    // The text is form-encoded as a whole, so its separators lose their meaning: the space becomes
    // +, & becomes %26, = becomes %3D, / becomes %2F, and é becomes its two UTF-8 bytes %C3%A9. In
    // the form below, the = and & between fields stay literal and just the values are encoded.
    EXPECT_EQ(textRequest.body, "a+b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(engine::TextCodec::FormDecode(textRequest.body), "a b&c=d/é");
    EXPECT_EQ(formRequest.body, "scenedata=e30%3D&scenename=my+scene");
    EXPECT_EQ(formRequest.params.find("scenename")->second, "my scene");
    EXPECT_EQ(formRequest.params.find("scenedata")->second, "e30=");
}

TEST_F(HttpRequestTest, AbortEndsAsConnectionError) {
    auto slow = HttpRequest::Get(server.Url("/slow?ms=500"))->Send();
    engine::Application::RunFrame(0.016f);
    // Abort takes effect at once: the request is done and no longer counted without another frame,
    // though the server may still be sleeping on its 500 ms.
    slow->Abort();
    EXPECT_TRUE(slow->isDone());
    EXPECT_EQ(slow->error(), "Request aborted");
    EXPECT_EQ(HttpRequest::runningCount(), 0);
}

TEST_F(HttpRequestTest, AbortFromAnotherCompletionStaysAborted) {
    auto first = HttpRequest::Get(server.Url("/text"));
    auto second = HttpRequest::Get(server.Url("/text"));
    int secondCallbacks = 0;
    // Whichever completes first aborts the other, often within the same poll.
    first->OnCompleted([&](engine::AsyncOperation&) { second->Abort(); });
    second->OnCompleted([&](engine::AsyncOperation&) {
        ++secondCallbacks;
        first->Abort();
    });
    first->Send();
    second->Send();
    for (int i = 0; i < 50 && !(first->isDone() && second->isDone()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // both answers wait in their sockets
        engine::Application::RunFrame(0.016f);
    }
    ASSERT_TRUE(first->isDone() && second->isDone());
    // One callback is expected on either path, whether second finished by itself or was aborted,
    // so a second notification for the same request would fail here.
    EXPECT_EQ(secondCallbacks, 1);
    // Exactly one finished, the other stays aborted.
    EXPECT_NE(first->result(), second->result());
    for (const auto& r : {first, second}) EXPECT_EQ(r->error(), r->isNetworkError() ? "Request aborted" : "");
}

TEST_F(HttpRequestTest, HeadersWithLineBreaksAreRefused) {
    engine::LogCapture log;
    auto r = HttpRequest::Get(server.Url("/text"));
    // Written out as is, this value would end its line and start a header of its own. The whole
    // header is dropped and logged, while the request still goes out with its other headers.
    r->SetRequestHeader("X-A", "1\r\nX-Injected: 2");
    r->SetRequestHeader("X-B", "2");
    r->Send();
    RunUntilDone(r);
    auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].headers.count("X-Injected"), 0u);
    EXPECT_EQ(received[0].headers.count("X-A"), 0u);
    EXPECT_EQ(received[0].headers.find("X-B")->second, "2");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Refused HTTP header"));
}

class Fetcher : public engine::Behaviour {
    VQ_TYPE(Fetcher, engine::Behaviour)
public:
    std::string url, got;
    bool finished = false;
    // Yielding the request suspends the routine until it is done. The local keeps the request
    // reachable afterwards for reading the text, and finished is set last so that whoever sees it
    // true also finds got filled.
    engine::Routine Fetch() {
        auto request = HttpRequest::Get(url)->Send();
        co_yield request;
        got = request->text();
        finished = true;
    }
};
VQ_DEFINE_TYPE(Fetcher)

TEST_F(HttpRequestTest, RoutineWaitsForRequest) {
    auto* go = engine::GameObject::Create("fetcher");
    auto* fetcher = go->AddComponent<Fetcher>();
    fetcher->url = server.Url("/text");
    fetcher->StartCoroutine(fetcher->Fetch());
    // The request lives inside the routine, so RunUntilDone cannot be used; the loop watches the
    // component's flag under the same limit of frames.
    for (int i = 0; i < 2000 && !fetcher->finished; ++i) {
        engine::Application::RunFrame(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(fetcher->finished);
    EXPECT_EQ(fetcher->got, "hello");
}

std::string Gzip(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY); // 31: gzip framing
    // The buffer is sized from deflateBound, with some room to spare, so that a single deflate
    // call with Z_FINISH can write the entire stream. It is then cut to the bytes actually
    // produced.
    std::string out(deflateBound(&z, text.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Replies are capped by what they are for, counted after decompression: a
// small gzip reply that unpacks past the cap fails, logged.
TEST_F(HttpRequestTest, RepliesPastTheirKindsCapFailAsTooLarge) {
    const std::string unpacked(3000, 'a');
    const std::string packed = Gzip(unpacked);
    // The packed form is far below every cap set here, so a refusal of /packed can come just from
    // counting the unpacked 3000 bytes.
    ASSERT_LT(packed.size(), 100u);
    server.http().Get("/packed", [&](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Encoding", "gzip");
        res.set_content(packed, "application/json");
    });
    server.http().Get(
        "/plain", [&](const httplib::Request&, httplib::Response& res) { res.set_content(unpacked, "text/plain"); });
    // This is a reference to the limits that requests consult, so the default values must be
    // checked before the assignments overwrite them.
    auto& limits = HttpRequest::ReplyLimits();
    EXPECT_EQ(limits.bundleBytes, 256u << 20);
    EXPECT_EQ(limits.imageBytes, 64u << 20);
    EXPECT_EQ(limits.textBytes, 16u << 20);
    limits.textBytes = 1000;
    // These two values pin the boundary for a 3000-byte reply: a cap of 2999 refuses it and a cap
    // of exactly 3000 accepts it.
    limits.imageBytes = 2999;
    limits.bundleBytes = 3000;
    struct Case {
        engine::HttpReplyKind kind;
        const char* path;
        bool fits;
    };
    const Case cases[] = {
        {engine::HttpReplyKind::Text, "/packed", false},  {engine::HttpReplyKind::Text, "/plain", false},
        {engine::HttpReplyKind::Image, "/packed", false}, {engine::HttpReplyKind::Bundle, "/packed", true},
        {engine::HttpReplyKind::Bundle, "/plain", true},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        auto request = HttpRequest::Get(server.Url(c.path));
        request->replyKind = c.kind;
        request->Send();
        RunUntilDone(request);
        ASSERT_TRUE(request->isDone()) << c.path;
        if (c.fits) {
            EXPECT_EQ(request->result(), HttpResult::Success) << c.path << " " << request->error();
            EXPECT_EQ(request->text(), unpacked) << c.path;
        } else {
            EXPECT_EQ(request->result(), HttpResult::ConnectionError) << c.path;
            EXPECT_EQ(request->error(), "reply too large") << c.path;
            // No partial content is exposed: a refused reply reads as empty, not as its first
            // bytes up to the cap.
            EXPECT_TRUE(request->text().empty()) << c.path;
            EXPECT_TRUE(log.Contains(engine::LogType::Error,
                                     "Refused the reply to GET " + server.Url(c.path) + ": reply too large"))
                << c.path;
        }
    }
}

// The transfer goes on while no frame runs; only its completion waits for one.
TEST_F(HttpRequestTest, TransfersRunOffTheFrameThread) {
    std::mutex mutex;
    std::condition_variable seen;
    bool reached = false;
    server.http().Get("/reached", [&](const httplib::Request&, httplib::Response& res) {
        {
            // The handler runs on the server's thread, so the flag is shared under the mutex. The
            // inner scope releases the lock before the notification, letting the waiting test
            // thread proceed at once.
            std::lock_guard<std::mutex> lock(mutex);
            reached = true;
        }
        seen.notify_all();
        res.set_content("here", "text/plain");
    });
    auto request = HttpRequest::Get(server.Url("/reached"))->Send();
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Blocking here guarantees that no frame runs while the request travels. The predicate
        // also covers a handler that has signalled before the wait begins, and the 10 seconds stop
        // the test from hanging if nothing is sent.
        EXPECT_TRUE(seen.wait_for(lock, std::chrono::seconds(10), [&] { return reached; }))
            << "the request was not sent without frames";
    }
    EXPECT_FALSE(request->isDone()); // delivered on the frame thread only
    RunUntilDone(request);
    EXPECT_EQ(request->text(), "here");
}

TEST(HttpReason, StandardPhrases) {
    EXPECT_EQ(HttpRequest::ReasonPhrase(404), "Not Found");
    EXPECT_EQ(HttpRequest::ReasonPhrase(503), "Service Unavailable");
    // A code without a known phrase gives "Unknown" and not an empty string, so error texts built
    // from code and phrase stay readable.
    EXPECT_EQ(HttpRequest::ReasonPhrase(599), "Unknown");
}

} // namespace
