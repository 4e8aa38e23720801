// links: venue apps_session multiplayer planning tracking avatar engine_window
// A 1920 x 1080 lobby frame: the frame headless, the same frame shown in the
// window (the main camera drawn at the window's size and copied to it), and a
// capture of the main camera at that size. Needs a display (e.g. Xvfb).
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

#include "apps/session/SampleSite.h"
#include "apps/session/VenueSession.h"
#include "avatar/dev/AvatarStage.h"
#include "core/MainScene.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/io/SceneFile.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Screen.h"
#include "engine/window/Window.h"
#include "multiplayer/local_avatar/LocalAvatarTree.h"
#include "planning/PlanningScene.h"
#include "tracking/animators/AnimatorFactories.h"
#include "tracking/input/InputFactories.h"
#include "tracking/oculus/OculusDevices.h"
#include "tracking/xr/EngineXRDevices.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps the server, the site and the session together for as long as the lobby is used. Members
// are destroyed in reverse order, so the session goes before the site and server it was pointed
// at.
struct Lobby {
    std::unique_ptr<engine::RoomServer> server = engine::RoomServer::CreateEnet("127.0.0.1", 0);
    SampleSite site;
    VenueSession session;
    bool ok = false;

    Lobby() {
        // An early return leaves ok false, and the benchmarks then skip before they touch the
        // session or the camera.
        if (!server || !server->Start() || !site.Start()) return;
        engine::World::Reset();
        engine::Debug::SetSink([](engine::LogType, std::string_view) {});
        engine::RoomClient::Main().settings().serverAddress = "127.0.0.1";
        engine::RoomClient::Main().settings().port = server->port();
        session.Start({site.baseUrl(), "", "", {}});
        engine::SceneFile::RegisterFolder(engine::Resources::root() / "scenes");
        PlanningScene::Install();
        // The main scene as the application builds it.
        engine::SceneManager::RegisterScene(MainScene::kName, [](engine::Scene& scene) {
            MainScene::BuildManagers(scene);
            PlanningScene::Build(scene);
            LocalAvatarTree::Build(scene);
            VenueSession::BuildAttendeeInterface();
        });
        // Content and factories are registered ahead of LoadScene, so they are in place when the
        // scene is built.
        Kardel::Dev::RegisterAvatarContent();
        Kardel::Humanoid::AnimatorFactories::Install();
        Kardel::Input::InputFactories::Install();
        Kardel::Humanoid::EngineXRDevices::Install();
        Kardel::Humanoid::OculusDevices::Install();
        engine::Screen::SetResolution(1920, 1080);
        engine::SceneManager::LoadScene(MainScene::kName);
        // Stops as soon as the lobby exists, or after 1200 frames, which is 20 s of simulated
        // time.
        for (int frame = 0; frame < 1200 && !engine::GameObject::Find("Lobby(Clone)"); ++frame) Frame();
        // Settled: the avatar placed, the booths fetched.
        for (int frame = 0; frame < 180; ++frame) Frame();
        // The lobby is looked up again after settling, since the loop above may have run out. The
        // main camera is part of the test because the capture benchmark dereferences it unchecked.
        ok = engine::GameObject::Find("Lobby(Clone)") && engine::Camera::main();
    }
    // Used only while loading. The 1 ms sleep leaves real time for the loopback traffic; the timed
    // loops call the two frame steps themselves so that the sleep is not measured.
    void Frame() {
        engine::Application::RunFrame(kFrame);
        session.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

// Loaded at the first call, ahead of that benchmark's timed loop, and then shared. The world is
// not reset between benchmarks, so each continues from the state the previous one left.
Lobby& TheLobby() {
    static Lobby lobby;
    return lobby;
}

void BM_LobbyFrameHeadless(benchmark::State& state) {
    Lobby& lobby = TheLobby();
    if (!lobby.ok) return state.SkipWithError("the lobby did not load");
    for (auto _ : state) {
        engine::Application::RunFrame(kFrame);
        lobby.session.Frame();
    }
}

void BM_LobbyFrameInWindow(benchmark::State& state) {
    Lobby& lobby = TheLobby();
    if (!lobby.ok) return state.SkipWithError("the lobby did not load");
    std::string error;
    // The window belongs to this call and closes when it returns, so the capture benchmark
    // registered after it runs without one.
    std::unique_ptr<engine::Window> window = engine::Window::Open("VirtualQuandor", error);
    if (!window) return state.SkipWithError(("no window: " + error).c_str());
    window->Attach(false);
    for (auto _ : state) {
        engine::Application::RunFrame(kFrame);
        lobby.session.Frame();
    }
    // Reports the size the window really has, so a display that gives another size than 1920 x
    // 1080 shows in the results.
    state.counters["width"] = window->width();
    state.counters["height"] = window->height();
}

void BM_LobbyCapture1080p(benchmark::State& state) {
    Lobby& lobby = TheLobby();
    if (!lobby.ok) return state.SkipWithError("the lobby did not load");
    // No frame runs between captures, so each one draws the same state of the world. DoNotOptimize
    // keeps the otherwise unused result from being dropped.
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::OffscreenRenderer::Capture(*engine::Camera::main(), 1920, 1080));
}

// A minimum time lets the library choose the iteration count, running each benchmark for at least
// about three seconds.
BENCHMARK(BM_LobbyFrameHeadless)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_LobbyFrameInWindow)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_LobbyCapture1080p)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
