#pragma once
// Frame pumping for tests that wait on real loopback HTTP.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Application.h"

namespace vqtest {

// Runs frames of `dt` seconds until the condition holds or about `seconds` of real time pass.
inline bool RunFramesUntil(const std::function<bool()>& condition, float dt = 0.02f, double seconds = 10.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine::Application::RunFrame(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace vqtest
