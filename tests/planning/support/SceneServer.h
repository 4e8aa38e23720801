#pragma once
// A scene server of the test's own: keeps posted scenes by name and serves them back.
#include <chrono>
#include <httplib.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace vqtest {

// The scene server's two routes on a test's HTTP server: a save's scene text
// (base64, as posted) kept by name, a load answered with it or 404.
class SceneStore {
public:
    // A save of this name is answered 500 (none when empty).
    std::string refusedName;

    void Serve(httplib::Server& http) {
        http.Post("/quandortest/scenesave.php",
                  [this](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& reader) {
                      const httplib::Params params = Form(reader);
                      const std::string name = Field(params, "scenename");
                      if (!refusedName.empty() && name == refusedName) {
                          res.status = 500;
                          return;
                      }
                      Put(name, Field(params, "scenedata"));
                  });
        http.Post("/quandortest/sceneload.php",
                  [this](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& reader) {
                      const httplib::Params params = Form(reader);
                      std::lock_guard<std::mutex> lock(mutex_);
                      auto it = scenes_.find(Field(params, "scenename"));
                      if (it == scenes_.end())
                          res.status = 404;
                      else
                          res.set_content(it->second, "text/plain");
                  });
    }
    // Stores a scene text (base64-encoded) as a save would.
    void Put(const std::string& name, const std::string& base64) {
        std::lock_guard<std::mutex> lock(mutex_);
        scenes_[name] = base64;
    }
    bool Has(const std::string& name) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return scenes_.count(name) > 0;
    }
    std::string Scene(const std::string& name) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = scenes_.find(name);
        return it == scenes_.end() ? std::string() : it->second;
    }

private:
    // Read through a content reader: a stored scene is larger than the form limit of the parsed-form path.
    static httplib::Params Form(const httplib::ContentReader& reader) {
        std::string body;
        reader([&](const char* data, size_t size) {
            body.append(data, size);
            return true;
        });
        httplib::Params params;
        httplib::detail::parse_query_text(body, params);
        return params;
    }
    static std::string Field(const httplib::Params& params, const std::string& key) {
        auto it = params.find(key);
        return it == params.end() ? std::string() : it->second;
    }

    mutable std::mutex mutex_;
    std::map<std::string, std::string> scenes_;
};

class SceneServer {
public:
    SceneServer() {
        store_.Serve(server_);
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
    void Put(const std::string& name, const std::string& base64) { store_.Put(name, base64); }
    std::string Scene(const std::string& name) const { return store_.Scene(name); }

private:
    SceneStore store_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

} // namespace vqtest
