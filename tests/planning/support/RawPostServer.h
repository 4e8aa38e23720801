/*
 * Records raw HTTP posts for a test to inspect. One background thread takes connections in turn,
 * reads each request until its declared length has arrived, stores it under the mutex, then
 * answers and closes. Start must succeed before port() or Url() mean anything, and Stop ends the
 * thread; the test thread sees the results through posts().
 */
#pragma once
// A loopback HTTP server that takes any POST whole and answers 200, or 500 on
// "/broken". The test HTTP server refuses URL-encoded forms of more than
// 8 kB, and a capture is megabytes.
#include <algorithm>
#include <arpa/inet.h>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vqtest {

class RawPostServer {
public:
    struct Post {
        std::string path, contentType, body;
    };
    bool Start() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port was left at zero, so the system picks a free one and parallel runs don't
        // collide.
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
        // Reads back the address actually bound, the only way to learn the chosen port; it comes
        // in network byte order.
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (::listen(listener_, 8) != 0) return false;
        thread_ = std::thread([this] { Serve(); });
        return true;
    }
    // On Linux the shutdown wakes a thread blocked in accept, which then returns an error and ends
    // Serve, so the join can finish. A second call returns at once, which lets the destructor
    // follow an explicit Stop.
    void Stop() {
        if (listener_ < 0) return;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        listener_ = -1;
        if (thread_.joinable()) thread_.join();
    }
    ~RawPostServer() { Stop(); }
    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Returns a copy, so callers can index it without the lock; each call copies the stored bodies
    // too.
    std::vector<Post> posts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return posts_;
    }

private:
    static std::string Lower(std::string text) {
        // The unsigned char parameter matters: tolower is undefined for negative values, which
        // bytes above 127 can be.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    }
    void Serve() {
        for (;;) {
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            std::string data;
            std::vector<char> buffer(1 << 16);
            size_t headerEnd = std::string::npos;
            size_t wanted = 0;
            for (;;) {
                ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
                if (n <= 0) break;
                data.append(buffer.data(), static_cast<size_t>(n));
                // Searches all the data so far, not just the new chunk, so a blank line split
                // between two reads is still found. Once found, the length is parsed a single
                // time.
                if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
                    const std::string head = Lower(data.substr(0, headerEnd));
                    const size_t at = head.find("content-length:");
                    // 15 is the length of "content-length:", and stoul skips the space after it.
                    // Without that header the request counts as having no body.
                    wanted = at == std::string::npos ? 0 : std::stoul(head.substr(at + 15));
                }
                // The 4 is the blank-line separator: with headerEnd at 100 and a length of 10, the
                // request is whole at 114 bytes.
                if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + wanted) break;
            }
            Post post;
            // In "POST /upload HTTP/1.1" the first space is at 4 and the next at 12, so the path
            // is the 7 characters from 5.
            const size_t pathStart = data.find(' ') + 1;
            post.path = data.substr(pathStart, data.find(' ', pathStart) - pathStart);
            // Lowering keeps every offset, so a position found in head also fits data, from which
            // the value is cut in its original case.
            const std::string head = Lower(data.substr(0, headerEnd));
            const size_t type = head.find("content-type:");
            if (type != std::string::npos) {
                const size_t from = data.find_first_not_of(' ', type + 13);
                post.contentType = data.substr(from, data.find("\r\n", from) - from);
            }
            post.body = headerEnd == std::string::npos ? "" : data.substr(headerEnd + 4);
            {
                // Stored before the reply is sent, so a client that has its answer can rely on the
                // post being listed.
                std::lock_guard<std::mutex> lock(mutex_);
                posts_.push_back(post);
            }
            const std::string reply =
                post.path == "/broken"
                    ? "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                    : "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Post> posts_;
};

} // namespace vqtest
