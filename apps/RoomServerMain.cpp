// The standalone room server: serves lobbies, rooms and voice over ENet until
// interrupted. Binds 127.0.0.1 unless told otherwise.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/io/DataFolders.h"
#include "engine/net/ModeratorKeys.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"

namespace {

// Set by the signal handler and polled by main's loop. The handler only stores the flag, so
// logging and shutdown happen in main after the current Service call returns.
std::atomic<bool> gStop{false};
void OnSignal(int) { gStop = true; }

void PrintUsage() {
    engine::Debug::Log("usage: roomserver [--port N] [--bind ADDRESS]   (defaults: " +
                       std::to_string(engine::kDefaultRoomPort) + ", 127.0.0.1)");
}

} // namespace

int main(int argc, char** argv) {
    long port = engine::kDefaultRoomPort;
    std::string bind = "127.0.0.1";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // An option given last without its value fails this test and falls through to the
        // incomplete-argument error below.
        if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            port = std::strtol(argv[++i], &end, 10);
            // strtol stops at the first character that is not a digit, so "50x" leaves end on the
            // x and is refused. The range check must come before the cast to uint16_t below, where
            // 70000 would wrap to 4464.
            if (!end || *end != '\0' || port < 0 || port > 65535) {
                engine::Debug::LogError("--port needs a number from 0 to 65535");
                return 2;
            }
            continue;
        }
        if (arg == "--bind" && i + 1 < argc) {
            bind = argv[++i];
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        }
        engine::Debug::LogError("Unknown or incomplete argument: " + std::string(arg));
        PrintUsage();
        return 2;
    }

    // Moderator keys: an owner-only file in the server's data folder; none by default.
    engine::RoomServerOptions options;
    const auto keyFile = engine::DataFolders::persistentDataPath() / "roomserver" / engine::ModeratorKeys::kServerFile;
    std::string error;
    std::optional<std::vector<std::string>> keys = engine::ModeratorKeys::LoadServerKeys(keyFile, &error);
    // No value means the keys were refused and the server does not start; an empty list is
    // accepted and runs without moderators.
    if (!keys) {
        engine::Debug::LogError("Moderator keys refused: " + error);
        return 1;
    }
    options.moderatorKeys = std::move(*keys);
    if (!options.moderatorKeys.empty())
        engine::Debug::Log("Room server: " + std::to_string(options.moderatorKeys.size()) + " moderator key(s) loaded");
    auto server = engine::RoomServer::CreateEnet(bind, static_cast<uint16_t>(port), options);
    if (!server) return 1;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The port is read back from the server because --port 0 leaves the choice of number open.
    engine::Debug::Log("Room server listening on " + bind + ":" + std::to_string(server->port()));
    while (!gStop) server->Service(50);
    engine::Debug::Log("Room server stopped");
    return 0;
}
