// The venue application: registers the main scene, loads it and runs frames
// until asked to stop, in a window when a display is present.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/session/VenueSession.h"
#include "avatar/dev/AvatarStage.h"
#include "core/MainScene.h"
#include "core/commands/CommLineIn.h"
#include "core/commands/CommandLists.h"
#include "core/commands/CommandLog.h"
#include "core/commands/LoadFileCommand.h"
#include "core/web/HostPage.h"
#include "core/web/SceneSerializer.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/io/DataFolders.h"
#include "engine/io/HostLink.h"
#include "engine/io/SceneFile.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/Microphone.h"
#include "engine/media/SceneSound.h"
#include "engine/net/ModeratorKeys.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"
#include "engine/net/RoomServerProbe.h"
#include "engine/net/VoiceClient.h"
#include "engine/net/VoiceSource.h"
#include "engine/ui/ColliderPointer.h"
#include "engine/window/Window.h"
#include "engine/xr/HeadsetScript.h"
#include "engine/xr/XRSettings.h"
#include "multiplayer/local_avatar/LocalAvatarTree.h"
#include "planning/PlanningScene.h"
#include "tracking/animators/AnimatorFactories.h"
#include "tracking/input/InputFactories.h"
#include "tracking/oculus/OculusDevices.h"
#include "tracking/xr/EngineXRDevices.h"
#include "venue/ui/VRTiraloStartMenu.h"

namespace {

struct OptionHelp {
    const char* option;
    const char* text;
    bool standIn; // stands in for a person or a device this machine lacks
};

// Every option, one line each.
const OptionHelp kOptions[] = {
    {"--frames N", "run N frames, then stop (default: until interrupted)", false},
    {"--fps N", "target frames per second (default 60); 0: frames back to back on a fixed 1/60 s step", false},
    {"--server HOST:PORT", "use the room server there instead of the machine's shared one", false},
    {"--room-port N",
     "port of the machine's shared room server: joined when one answers there, else started there "
     "(default 5058)",
     false},
    {"--host-link-port N", "port of the host-page link on 127.0.0.1 (default 0: any free port)", false},
    {"--avatar-stage", "load the avatar layer's development stage beside the main scene", false},
    {"--web-api URL", "the conference web API (default: the bundled sample site, served on 127.0.0.1)", false},
    {"--scene-server URL", "base address of the scene server that stored scenes are saved to and loaded from", false},
    {"--list-hosts HOST[:PORT],...",
     "hosts that page-named command lists may come from and captures may be posted to (default: the host "
     "of the page's address)",
     false},
    {"--headless", "no window even when a display is present", false},
    {"--help", "this list", false},
    {"--commands FILE",
     "the host page's batch: a command list (list or page form) run once the main scene has "
     "started, as one undo step",
     true},
    {"--room NAME",
     "an attendee walking from the lobby through the door to NAME once the booth layouts are fetched "
     "(EXPO_HALL, MEETING_ROOM, COMMITTEE_MEETING, COCKTAIL_LOUNGE, PRACTICE_ROOM)",
     true},
    {"--input-script FILE",
     "a person at keyboard, mouse, touch screen and game pads: a timeline of keys, axes, joystick names, "
     "joystick axes and buttons, mouse and touches played from the first frame (read strictly; a malformed file "
     "is refused)",
     true},
    {"--sign-in EMAIL:CODE",
     "an attendee at the login menu: types the e-mail and registration code, validates them and, once "
     "accepted, goes on to the enter step and enters the venue (the code and e-mail are never logged)",
     true},
    {"--avatar-choice BUTTON",
     "the attendee's choice on the avatar options screen: the sign-in attendee presses the button of that object "
     "name (MaleButton, FemaleButton) before going on; repeatable, pressed in order",
     true},
    {"--xr DEVICE",
     "a headset plugged in: switches XR on and loads the device by name (Oculus, OpenVR, WindowsMR, cardboard); "
     "the cameras then follow its centre eye",
     true},
    {"--headset-script FILE",
     "a person wearing the headset: a timeline of what the headset runtime reports (nodes, eye height, "
     "presence, controllers, hand skeletons and states, recentre requests), also moving the engine's XR "
     "nodes; use with --xr (read strictly; a malformed file is refused)",
     true},
    {"--voice-tone HZ", "a microphone: the voice recorder sends a sine tone of HZ (1 to 20000) instead of silence",
     true},
    {"--voice-wav FILE",
     "a microphone: the voice recorder sends the PCM WAV file once, then silence (read before anything starts)", true},
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: virtualquandor [options]\n\nOptions:\n");
    for (const OptionHelp& o : kOptions)
        if (!o.standIn) std::fprintf(out, "  %-22s %s\n", o.option, o.text);
    std::fprintf(out, "\nStand-ins for a person or a device this machine lacks:\n");
    for (const OptionHelp& o : kOptions)
        if (o.standIn) std::fprintf(out, "  %-22s %s\n", o.option, o.text);
}

// A command list in list form or page form, run through the commander as one undo step.
void RunCommandFile(const std::string& path, std::string content, CommLineIn& entry) {
    if (content.find("mCommandLineIn.") != std::string::npos)
        content = CommandListForms::ConvertWebCommandsToReadableFormat(content);
    auto param = std::make_shared<LoadFileParameter>();
    LoadFileParameter::StaticRecordClass().StampClassType(*param);
    param->URL = path;
    param->fileContent = std::move(content);
    engine::Debug::Log("Running command list " + path);
    entry.commander()->ExecuteCommand(std::make_shared<LoadFileCommand>(param));
}

// The room server this instance talks to: the given one, the machine's shared
// one when a server answers there, or one of its own (on the shared port when
// it is free, else on any free port). Null when it uses another's server.
bool SetUpRoomServer(const std::string& server, uint16_t sharedPort, std::unique_ptr<engine::RoomServer>& own) {
    engine::NetworkSettings& net = engine::RoomClient::Main().settings();
    // A server of our own trusts our moderator key.
    engine::RoomServerOptions options;
    if (!net.moderatorKey.empty()) options.moderatorKeys.push_back(net.moderatorKey);
    const std::string loopback = "127.0.0.1";
    if (!server.empty()) {
        auto colon = server.rfind(':');
        char* end = nullptr;
        long port = colon == std::string::npos ? -1 : std::strtol(server.c_str() + colon + 1, &end, 10);
        if (colon == 0 || port <= 0 || port > 65535 || !end || *end != '\0') {
            engine::Debug::LogError("--server needs HOST:PORT, not " + server);
            return false;
        }
        net.serverAddress = server.substr(0, colon);
        net.port = static_cast<uint16_t>(port);
        return true;
    }
    const std::string shared = loopback + ":" + std::to_string(sharedPort);
    if (engine::net::IsUdpPortFree(loopback, sharedPort)) {
        own = engine::RoomServer::CreateEnet(loopback, sharedPort, options);
    } else {
        switch (engine::net::ProbeRoomServer(loopback, sharedPort, net.gameVersion)) {
        case engine::net::ProbeResult::Welcomed:
            net.serverAddress = loopback;
            net.port = sharedPort;
            engine::Debug::Log("Room server: using the one on " + shared);
            return true;
        case engine::net::ProbeResult::Refused:
            engine::Debug::LogWarning("Room server: the one on " + shared +
                                      " refuses this version; starting one on a free port.");
            break;
        case engine::net::ProbeResult::Silent:
            engine::Debug::LogWarning("Room server: " + shared +
                                      " is taken by something that does not answer the room protocol; starting one "
                                      "on a free port.");
            break;
        }
    }
    if (!own) own = engine::RoomServer::CreateEnet(loopback, 0, options);
    if (!own || !own->Start()) return false;
    net.serverAddress = loopback;
    net.port = own->port();
    engine::Debug::Log("Room server in-process on 127.0.0.1:" + std::to_string(net.port));
    return true;
}

// The machine's default capture device as the voice recorder's source.
class MicrophoneVoice final : public engine::VoiceSource {
public:
    explicit MicrophoneVoice(std::unique_ptr<engine::Microphone> device) : device_(std::move(device)) {}
    size_t Read(std::span<int16_t> out) override { return device_->Read(out); }

private:
    std::unique_ptr<engine::Microphone> device_;
};

// Sound goes to the machine's output device when it has one; the recorder
// hears its capture device unless a stand-in was given.
std::unique_ptr<engine::SceneSound> OpenSound(std::shared_ptr<engine::VoiceSource>& microphone) {
    std::string error;
    std::unique_ptr<engine::SceneSound> sound;
    if (auto device = engine::AudioDevice::Open(error)) {
        engine::Debug::Log("Sound: playing through " + device->driver());
        sound = std::make_unique<engine::SceneSound>(std::move(device));
    } else {
        engine::Debug::Log("Sound: no output device (" + error + "); sound is not played");
    }
    if (microphone) return sound;
    if (auto device = engine::Microphone::Open(error)) {
        engine::Debug::Log("Microphone: " + device->name());
        microphone = std::make_shared<MicrophoneVoice>(std::move(device));
    } else {
        engine::Debug::Log("Microphone: none (" + error + "); the voice recorder sends silence");
    }
    return sound;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 0;
    int fps = 60;
    int hostLinkPort = 0;
    int roomPort = engine::kDefaultRoomPort;
    std::string server; // a running room server; empty: the machine's shared one, or our own
    std::string commandFile, commandText;
    std::string sceneServer;  // base address of the scene save server
    bool avatarStage = false; // the avatar layer's development stage, loaded beside the main scene
    bool headless = false;    // no window even with a display
    VenueSession::Options venue;
    std::string inputScriptFile;                     // the scripted input timeline
    std::string headsetScriptFile;                   // the headset wearer's timeline
    std::shared_ptr<engine::VoiceSource> microphone; // --voice-tone / --voice-wav; none: silence
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto number = [&](int& out, long max) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || v < 0 || v > max) return false;
            out = static_cast<int>(v);
            return true;
        };
        if (arg == "--frames" && number(frames, 1000000000)) continue;
        if (arg == "--fps" && number(fps, 1000000000)) continue; // 0: back to back on a fixed step
        if (arg == "--host-link-port" && number(hostLinkPort, 65535)) continue;
        if (arg == "--room-port" && number(roomPort, 65535) && roomPort > 0) continue;
        if (arg == "--server" && i + 1 < argc) {
            server = argv[++i];
            continue;
        }
        if (arg == "--commands" && i + 1 < argc) {
            commandFile = argv[++i];
            continue;
        }
        if (arg == "--list-hosts" && i + 1 < argc) {
            std::vector<std::string> hosts;
            std::stringstream list(argv[++i]);
            for (std::string host; std::getline(list, host, ',');)
                if (!host.empty()) hosts.push_back(host);
            CommandLists::SetAllowedListHosts(std::move(hosts));
            continue;
        }
        if (arg == "--scene-server" && i + 1 < argc) {
            sceneServer = argv[++i];
            continue;
        }
        if (arg == "--headless") {
            headless = true;
            continue;
        }
        if (arg == "--avatar-stage") {
            avatarStage = true;
            continue;
        }
        if (arg == "--web-api" && i + 1 < argc) {
            venue.webApi = argv[++i];
            continue;
        }
        if (arg == "--room" && i + 1 < argc) {
            venue.room = argv[++i];
            continue;
        }
        if (arg == "--input-script" && i + 1 < argc) {
            inputScriptFile = argv[++i];
            continue;
        }
        if (arg == "--headset-script" && i + 1 < argc) {
            headsetScriptFile = argv[++i];
            continue;
        }
        if (arg == "--avatar-choice" && i + 1 < argc) {
            venue.avatarChoices.push_back(argv[++i]);
            continue;
        }
        if (arg == "--sign-in" && i + 1 < argc) {
            venue.signIn = argv[++i];
            continue;
        }
        if (arg == "--xr" && i + 1 < argc) {
            // The device loads at the start of the first frame.
            if (!engine::XRSettings::LoadDeviceByName(argv[++i])) return 2;
            engine::XRSettings::SetEnabled(true);
            continue;
        }
        if (arg == "--voice-tone" && i + 1 < argc) {
            char* end = nullptr;
            double hz = std::strtod(argv[++i], &end);
            if (!end || *end != '\0' || !(hz >= 1 && hz <= 20000)) {
                engine::Debug::LogError("--voice-tone needs a frequency from 1 to 20000 Hz");
                return 2;
            }
            microphone = std::make_shared<engine::ToneSource>(hz);
            continue;
        }
        if (arg == "--voice-wav" && i + 1 < argc) {
            std::string path = argv[++i], error;
            std::unique_ptr<engine::WavFileSource> wav = engine::WavFileSource::Open(path, false, &error);
            if (!wav) {
                engine::Debug::LogError("--voice-wav: " + path + ": " + error);
                return 2;
            }
            microphone = std::move(wav);
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        }
        engine::Debug::LogError("Unknown or incomplete argument: " + std::string(arg));
        PrintUsage(stderr);
        return 2;
    }
    if (!commandFile.empty()) {
        // Read before anything starts: a list that cannot be read is a wrong argument.
        std::ifstream file(commandFile, std::ios::binary);
        std::ostringstream text;
        if (file) text << file.rdbuf();
        if (!file || file.bad()) {
            engine::Debug::LogError("--commands: cannot read " + commandFile + ": " + std::strerror(errno));
            return 2;
        }
        commandText = text.str();
    }

    std::optional<engine::InputScript> inputScript;
    if (!inputScriptFile.empty()) {
        // Read whole before anything starts: a malformed timeline plays nothing.
        std::string error;
        inputScript = engine::InputScript::Load(inputScriptFile, error);
        if (!inputScript) {
            engine::Debug::LogError("--input-script: " + inputScriptFile + ": " + error);
            return 2;
        }
        engine::InputScript::Play(std::move(*inputScript));
    }

    if (!headsetScriptFile.empty()) {
        // Nobody wears a headset that is not plugged in: the timeline would play into nothing.
        if (!engine::XRSettings::enabled()) {
            engine::Debug::LogError("--headset-script needs --xr DEVICE: no headset is plugged in to play " +
                                    headsetScriptFile + " into");
            return 2;
        }
        // Read whole before anything starts, as the input script.
        std::string error;
        std::optional<engine::HeadsetScript> headsetScript = engine::HeadsetScript::Load(headsetScriptFile, error);
        if (!headsetScript) {
            engine::Debug::LogError("--headset-script: " + headsetScriptFile + ": " + error);
            return 2;
        }
        if (!engine::HeadsetScript::Play(std::move(*headsetScript))) return 1;
    }

    // Writes that a killed run left half done are not wanted by anyone.
    engine::DataFolders::RemoveStaleTemporaryFiles(engine::DataFolders::persistentDataPath());

    {
        // The moderator key comes only from its owner-only file, never from the command line.
        std::string error;
        std::optional<std::string> key = engine::ModeratorKeys::LoadClientKey(
            engine::DataFolders::persistentDataPath() / engine::ModeratorKeys::kClientFile, &error);
        if (!key) engine::Debug::LogError("Moderator key refused: " + error);
        engine::RoomClient::Main().settings().moderatorKey = key.value_or("");
    }
    const bool standInMicrophone = microphone != nullptr;
    std::unique_ptr<engine::SceneSound> sound = OpenSound(microphone);
    // Frames back to back run ahead of real time; a microphone does not, and
    // the room server holds a voice to a real-time rate.
    if (fps == 0 && standInMicrophone) microphone = std::make_shared<engine::RealTimeSource>(std::move(microphone));
    engine::VoiceRecorder::SetDefaultSource(microphone);

    std::unique_ptr<engine::RoomServer> roomServer;
    if (!SetUpRoomServer(server, static_cast<uint16_t>(roomPort), roomServer)) return server.empty() ? 1 : 2;

    // The venue: its commands, the web API and the session driver.
    VenueSession session;
    if (!session.Start(venue)) return 2;
    engine::Application::AddHook(engine::FramePhase::PostFrame, [&] { session.Frame(); });

    // Room scenes ship as data files; the main scene is built in code.
    engine::SceneFile::RegisterFolder(engine::Resources::root() / "scenes");
    PlanningScene::Install();
    // The login menu's enter step loads the same scene as "VRTiralo".
    auto buildMain = [&sceneServer](engine::Scene& scene) {
        MainScene::BuildManagers(scene);
        PlanningScene::Build(scene);
        LocalAvatarTree::Build(scene);
        VenueSession::BuildAttendeeInterface();
        if (SceneSerializer* serializer = SceneSerializer::Instance()) serializer->sceneServerUrl = sceneServer;
    };
    engine::SceneManager::RegisterScene(MainScene::kName, buildMain);
    engine::SceneManager::RegisterScene(VRTiraloStartMenu::kSceneName, buildMain);
    Kardel::Dev::RegisterAvatarContent();
    // Untracked feet, hips, head and hands are animated procedurally; pads read.
    Kardel::Humanoid::AnimatorFactories::Install();
    Kardel::Input::InputFactories::Install();
    // The avatar's and the phone viewer's engine-XR tracker.
    Kardel::Humanoid::EngineXRDevices::Install();
    // The avatar's headset tracker.
    Kardel::Humanoid::OculusDevices::Install();
    // The hosting page reaches the keywords of the command entry object, and undo and redo, by name.
    engine::HostLink hostLink;
    hostLink.AllowObject(MainScene::kCommandEntryObject);
    hostLink.AllowObject("Commander");
    // The scene's start button: it starts the game and sets up the planning views and the sky.
    hostLink.AllowMethod("GameStateManager", "StartGame");
    engine::HostLinkSettings linkSettings;
    linkSettings.port = hostLinkPort;
    if (!hostLink.Start(linkSettings)) return 1;
    // Notices and scripts for the page go through the same link.
    HostPage::Connect(hostLink);
    CommandLog::SetEnabled(true);
    // Once the main scene's commander has started: the file's list runs, then
    // the avatar stage loads additively.
    bool commanderStarted = commandFile.empty() && !avatarStage; // nothing waits for it
    engine::Application::AddHook(engine::FramePhase::PostFrame, [&] {
        if (commanderStarted) return;
        CommLineIn* entry = engine::FindObjectOfType<CommLineIn>();
        if (!entry || !entry->commander() || !entry->commander()->hasStarted()) return;
        commanderStarted = true;
        if (!commandFile.empty()) RunCommandFile(commandFile, std::move(commandText), *entry);
        if (avatarStage)
            engine::SceneManager::LoadScene(Kardel::Dev::AvatarStage::kSceneName, engine::LoadSceneMode::Additive);
    });
    engine::ColliderPointer::Install();
    std::unique_ptr<engine::Window> window;
    if (headless) {
        engine::Debug::Log("Window: none (--headless); running headless");
    } else {
        std::string error;
        window = engine::Window::Open("VirtualQuandor", error);
        if (window) {
            engine::Debug::Log("Window: " + std::to_string(window->width()) + "x" + std::to_string(window->height()));
            // A script plays the input when given; the window's devices otherwise.
            window->Attach(inputScriptFile.empty());
        } else {
            engine::Debug::Log("Window: none (" + error + "); running headless");
        }
    }
    engine::Application::SetTargetFrameRate(fps);
    engine::Debug::Log("Loading scene VirtualQuandor");
    engine::SceneManager::LoadScene("VirtualQuandor");
    engine::Debug::Log(frames > 0 ? "Running " + std::to_string(frames) + " frames"
                                  : std::string("Running until stopped"));
    int ran = engine::Application::Run(frames);
    engine::Debug::Log("Stopped after " + std::to_string(ran) + " frames");
    window.reset();
    sound.reset();
    HostPage::Disconnect();
    hostLink.Stop(); // removes the token file
    return 0;
}
