// The venue application: registers the main scene, loads it and runs frames
// headless until asked to stop.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "core/MainScene.h"
#include "core/commands/CommLineIn.h"
#include "core/commands/CommandLog.h"
#include "core/commands/LoadFileCommand.h"
#include "core/web/HostPage.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataFolders.h"
#include "engine/io/HostLink.h"
#include "engine/io/SceneFile.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"
#include "engine/ui/ColliderPointer.h"

namespace {

void PrintUsage() {
    engine::Debug::Log("usage: virtualquandor [--frames N] [--fps N] [--server HOST:PORT] [--commands FILE]");
}

// A command list in list form or page form, run through the commander as one undo step.
bool RunCommandFile(const std::string& path, CommLineIn& entry) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::Debug::LogError("--commands: cannot read " + path);
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    if (content.find("mCommandLineIn.") != std::string::npos)
        content = CommandListForms::ConvertWebCommandsToReadableFormat(content);
    auto param = std::make_shared<LoadFileParameter>();
    LoadFileParameter::StaticRecordClass().StampClassType(*param);
    param->URL = path;
    param->fileContent = std::move(content);
    engine::Debug::Log("Running command list " + path);
    entry.commander()->ExecuteCommand(std::make_shared<LoadFileCommand>(param));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 0;
    int fps = 60;
    std::string server; // a running room server; empty: start one in-process
    std::string commandFile;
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
        if (arg == "--fps" && number(fps)) continue; // 0: back to back on a fixed step
        if (arg == "--server" && i + 1 < argc) {
            server = argv[++i];
            continue;
        }
        if (arg == "--commands" && i + 1 < argc) {
            commandFile = argv[++i];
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

    // The room service: the given server, or one of our own on loopback.
    std::unique_ptr<engine::RoomServer> roomServer;
    engine::NetworkSettings& net = engine::RoomClient::Main().settings();
    if (!server.empty()) {
        auto colon = server.rfind(':');
        char* end = nullptr;
        long port = colon == std::string::npos ? -1 : std::strtol(server.c_str() + colon + 1, &end, 10);
        if (colon == 0 || port <= 0 || port > 65535 || !end || *end != '\0') {
            engine::Debug::LogError("--server needs HOST:PORT, not " + server);
            return 2;
        }
        net.serverAddress = server.substr(0, colon);
        net.port = static_cast<uint16_t>(port);
    } else {
        roomServer = engine::RoomServer::CreateEnet("127.0.0.1", engine::kDefaultRoomPort);
        if (!roomServer) roomServer = engine::RoomServer::CreateEnet("127.0.0.1", 0);
        if (!roomServer || !roomServer->Start()) return 1;
        net.serverAddress = "127.0.0.1";
        net.port = roomServer->port();
        engine::Debug::Log("Room server in-process on 127.0.0.1:" + std::to_string(net.port));
    }

    // Writes that a killed run left half done are not wanted by anyone.
    engine::DataFolders::RemoveStaleTemporaryFiles(engine::DataFolders::persistentDataPath());
    // Room scenes ship as data files; the main scene is built in code.
    engine::SceneFile::RegisterFolder(engine::Resources::root() / "scenes");
    engine::SceneManager::RegisterScene("VirtualQuandor", MainScene::BuildManagers);
    // The hosting page reaches the keywords of the command entry object, and undo and redo, by name.
    engine::HostLink hostLink;
    hostLink.AllowObject(MainScene::kCommandEntryObject);
    hostLink.AllowObject("Commander");
    hostLink.Start();
    // Notices and scripts for the page go through the same link.
    HostPage::Connect(hostLink);
    CommandLog::SetEnabled(true);
    // The file's list runs once the main scene's commander has started.
    bool commandFileDone = commandFile.empty();
    engine::Application::AddHook(engine::FramePhase::PostFrame, [&] {
        if (commandFileDone) return;
        CommLineIn* entry = engine::FindObjectOfType<CommLineIn>();
        if (!entry || !entry->commander() || !entry->commander()->hasStarted()) return;
        commandFileDone = true;
        RunCommandFile(commandFile, *entry);
    });
    engine::ColliderPointer::Install();
    engine::Application::SetTargetFrameRate(fps);
    engine::Debug::Log("Loading scene VirtualQuandor");
    engine::SceneManager::LoadScene("VirtualQuandor");
    engine::Debug::Log(frames > 0 ? "Running " + std::to_string(frames) + " frames"
                                  : std::string("Running until stopped"));
    int ran = engine::Application::Run(frames);
    engine::Debug::Log("Stopped after " + std::to_string(ran) + " frames");
    HostPage::Disconnect();
    return 0;
}
