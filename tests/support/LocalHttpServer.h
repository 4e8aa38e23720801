#pragma once
// A real HTTP server on 127.0.0.1 with a port picked by the system, for tests
// of the HTTP client, the web API, the scene server and the page. Handlers are
// added before Start; every request received is recorded (through the
// post-routing handler: tests must not replace it). Reset the world
// (WorldTest does) before the server goes, so the client drops its kept-alive
// connections and the server stops at once.
//
//   vqtest::LocalHttpServer server;
//   server.http().Get("/api", [](const httplib::Request&, httplib::Response& res) {
//       res.set_content("{}", "application/json");
//   });
//   ASSERT_TRUE(server.Start());
//   auto url = server.Url("/api");
#include <arpa/inet.h>
#include <chrono>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vqtest {

class LocalHttpServer {
public:
    struct Received {
        std::string method, path, body, contentType;
        httplib::Params params; // query and form fields
        httplib::Headers headers;
    };

    LocalHttpServer() {
        // Recorded before the response is written (a logger runs after it), so a
        // client that has its answer always finds its request here.
        server_.set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back(
                {req.method, req.path, req.body, req.get_header_value("Content-Type"), req.params, req.headers});
        });
    }
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& http() { return server_; }

    bool Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return server_.is_running();
    }
    void Stop() {
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    int port() const { return port_; }
    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    std::vector<Received> received() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Received> received_;
};

// A port on 127.0.0.1 with nothing listening (bound, then released).
inline int UnusedLocalPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

} // namespace vqtest
