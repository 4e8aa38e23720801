#pragma once
// Calls from the system into the hosting page: page functions by name and
// script to evaluate. The application connects the host link; without one
// the calls are dropped (logged at information level).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class HostLink;
}

struct IHostPage {
    virtual ~IHostPage() = default;
    virtual void CallPageFunction(std::string_view function, const std::vector<std::string>& args) = 0;
    virtual void EvaluateScript(std::string_view script) = 0;
};

struct HostPage {
    // The page the calls go to; null disconnects. Not owned.
    static void Connect(IHostPage* page);
    // Connects the application's host link.
    static void Connect(engine::HostLink& link);
    static void Disconnect();

    static void CallPageFunction(std::string_view function, const std::vector<std::string>& args = {});
    static void EvaluateScript(std::string_view script);
};
