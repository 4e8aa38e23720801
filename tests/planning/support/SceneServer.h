#pragma once
// A scene server of the test's own: keeps posted scenes by name and serves them back.
#include <chrono>
#include <httplib.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace vqtest {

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
    // Stores a scene text (base64-encoded) as a save would.
    void Put(const std::string& name, const std::string& base64) {
        std::lock_guard<std::mutex> lock(mutex_);
        scenes_[name] = base64;
    }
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

} // namespace vqtest
