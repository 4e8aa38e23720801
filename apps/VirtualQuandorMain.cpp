// The venue application: registers the main scene, loads it and runs frames
// headless until asked to stop.
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"

namespace {

void PrintUsage() {
    engine::Debug::Log("usage: virtualquandor [--frames N] [--fps N]");
}

} // namespace

int main(int argc, char** argv) {
    int frames = 0;
    int fps = 60;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto number = [&](int& out) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || v < 0 || v > 1000000000) return false;
            out = static_cast<int>(v);
            return true;
        };
        if (arg == "--frames" && number(frames)) continue;
        if (arg == "--fps" && number(fps) && fps > 0) continue;
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        }
        engine::Debug::LogError("Unknown or incomplete argument: " + std::string(arg));
        PrintUsage();
        return 2;
    }

    engine::SceneManager::RegisterScene("VirtualQuandor", [](engine::Scene&) {});
    engine::Application::SetTargetFrameRate(fps);
    engine::Debug::Log("Loading scene VirtualQuandor");
    engine::SceneManager::LoadScene("VirtualQuandor");
    engine::Debug::Log(frames > 0 ? "Running " + std::to_string(frames) + " frames" : std::string("Running until stopped"));
    int ran = engine::Application::Run(frames);
    engine::Debug::Log("Stopped after " + std::to_string(ran) + " frames");
    return 0;
}
