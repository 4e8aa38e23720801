// links: venue apps_session
// Venue start-up on loopback at 60 frames per second: from loading the main
// scene to the lobby built, to the lobby's network room joined (goal: at most
// 300 ms) and to its voice room joined, and the expo hall's hall and 60 booth commands with the booth
// bundle already in the download cache.
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

#include "apps/session/SampleSite.h"
#include "apps/session/VenueSession.h"
#include "core/AssetLoader.h"
#include "core/MainScene.h"
#include "core/Utilities.h"
#include "core/services/PlanningVenueServices.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/io/SceneFile.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"
#include "engine/net/VoiceClient.h"
#include "multiplayer/LogInOnPC.h"
#include "venue/AddBoothCommand.h"
#include "venue/ExpoHallRoomLoader.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

// Members initialise in the order they are declared, so ok must stay last: it starts the server
// and the site that the lines above it create. Port 0 leaves the choice of a free port to the
// system, which is why FreshVenue reads the port back from the server.
struct Loopback {
    std::unique_ptr<engine::RoomServer> server = engine::RoomServer::CreateEnet("127.0.0.1", 0);
    SampleSite site;
    bool ok = server && server->Start() && site.Start();
};

// Built at the first call and shared by all benchmarks here until the process ends. A failed start
// is therefore not retried: ok stays false and each benchmark skips itself.
Loopback& Services() {
    static Loopback services;
    return services;
}

// A fresh world with the application's scenes, the venue and its session driver.
void FreshVenue(VenueSession& session) {
    // Callers check Services().ok first, because the server is dereferenced below without a test.
    // The world is emptied before the session starts, so nothing of the previous iteration is
    // carried into it.
    engine::World::Reset();
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    engine::RoomClient::Main().settings().serverAddress = "127.0.0.1";
    engine::RoomClient::Main().settings().port = Services().server->port();
    session.Start({Services().site.baseUrl(), "", "", {}});
    engine::SceneFile::RegisterFolder(engine::Resources::root() / "scenes");
    engine::SceneManager::RegisterScene(MainScene::kName, MainScene::BuildManagers);
}

// One frame, paced to 60 frames per second.
void PacedFrame(VenueSession& session, Clock::time_point& next) {
    // next moves on by a fixed step from the previous deadline, not from the current time. After a
    // 20 ms frame the following sleep is about 3.3 ms shorter, so the average rate holds, and a
    // deadline already past does not sleep at all.
    engine::Application::RunFrame(kFrame);
    session.Frame();
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
}

bool LobbyBuilt() { return engine::GameObject::Find("Lobby(Clone)") != nullptr; }
bool LobbyJoined() {
    const engine::Room* room = engine::RoomClient::Main().CurrentRoom();
    return room && room->name == "LOBBY";
}
// Null both when the scene has no LogInOnPC and when that driver has no manager yet.
IRelayPlayerManager* PresenceManager() {
    auto* driver = engine::FindObjectOfType<LogInOnPC>();
    return driver ? driver->RelayPlayerManager() : nullptr;
}
bool VoiceJoined() { return LobbyJoined() && engine::VoiceClient::Main().state() == engine::ClientState::Joined; }

// Measures the time from loading the main scene until reached() is true. Each iteration has its
// own session and world, whose set-up lies before start and so is not counted.
void LoadToLobby(benchmark::State& state, bool (*reached)()) {
    if (!Services().ok) {
        state.SkipWithError("no loopback services");
        return;
    }
    for (auto _ : state) {
        VenueSession session;
        FreshVenue(session);
        const auto start = Clock::now();
        auto next = start;
        engine::SceneManager::LoadScene(MainScene::kName);
        int frames = 0;
        bool unreachable = false;
        // 600 paced frames make the 10 s limit. The condition is tested between frames, so results
        // come in steps of about 16.7 ms.
        while (!reached() && frames < 600) {
            PacedFrame(session, next);
            ++frames;
            // Voice follows the local presence object, which only the scene's presence manager makes.
            if (reached == VoiceJoined && LobbyJoined() && !PresenceManager()) {
                unreachable = true;
                break;
            }
        }
        // Taken right after the loop, before the session is torn down at the end of the iteration.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (unreachable) {
            state.SkipWithError("no presence-object manager on the session driver: voice is never joined");
            break;
        }
        if (frames >= 600) state.SkipWithError("not reached in 10 s");
        // Assigned, not summed, so the report shows the frame count of the last iteration.
        state.counters["frames"] = frames;
    }
    engine::World::Reset();
    engine::Debug::SetSink({});
}

void BM_LoadToLobbyBuilt(benchmark::State& state) { LoadToLobby(state, LobbyBuilt); }
void BM_LoadToLobbyJoined(benchmark::State& state) { LoadToLobby(state, LobbyJoined); }
void BM_LoadToLobbyVoiceJoined(benchmark::State& state) { LoadToLobby(state, VoiceJoined); }
// Manual time makes the report use the value given to SetIterationTime. The count is fixed at ten
// because an iteration is a whole start-up paced in real time.
BENCHMARK(BM_LoadToLobbyBuilt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoadToLobbyJoined)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoadToLobbyVoiceJoined)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ExpoHallBoothCommandsCached(benchmark::State& state) {
    if (!Services().ok) {
        state.SkipWithError("no loopback services");
        return;
    }
    VenueSession session;
    FreshVenue(session);
    engine::SceneManager::LoadScene(MainScene::kName);
    engine::Application::RunFrame(kFrame);
    // Every booth of the hall is the sample site's downloaded type, its bundle fetched once beforehand.
    BoothLayouts::boothConfigs().clear();
    // Booths 1 to 60 all use layout 4, the layout whose bundle is fetched below, so a single
    // download covers the hall. The list is cleared first because it outlives the run.
    for (int n = 1; n <= 60; ++n) {
        BoothConfig c;
        c.Number = n;
        c.Layout = 4;
        BoothLayouts::boothConfigs().push_back(c);
    }
    AssetLoader* loader = AssetLoader::Instance();
    const std::string bundle = AddBoothCommand::BundleUrl(4);
    // GetObject starts the download and returns null when the bundle is not cached yet. If it is
    // cached, an instance comes back that nobody needs, so it is destroyed.
    if (engine::GameObject* warm = loader->GetObject(bundle, 1)) engine::Object::Destroy(warm);
    // Frames must run here because the loader finishes a download in a coroutine. AlreadyLoaded
    // turns true only on success, so a failed download uses up the 1000 rounds.
    for (int i = 0; i < 1000 && !loader->AlreadyLoaded(bundle); ++i) {
        engine::Application::RunFrame(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    RoomLoader::Instance()->currentRoom = RoomLoader::ROOMS::EXPO_HALL;
    for (auto _ : state) {
        // The only line that runs with the clock on. Removing what it built, and the frame after
        // that, fall between PauseTiming and ResumeTiming, so the next iteration starts from a
        // cleared jobsite.
        engine::GameObject::Create("ExpoHallLoader")->AddComponent<ExpoHallRoomLoader>();
        state.PauseTiming();
        engine::GameObject* jobsite = engine::GameObject::Find(MainScene::kJobsiteObject);
        Utilities::DestroyChildren(jobsite->transform());
        engine::Object::Destroy(engine::GameObject::Find("ExpoHallLoader"));
        engine::Application::RunFrame(kFrame);
        state.ResumeTiming();
    }
    // 61 items per iteration are the hall and its 60 booths, so ten iterations report 610.
    state.SetItemsProcessed(state.iterations() * 61);
    engine::World::Reset();
    engine::Debug::SetSink({});
}
BENCHMARK(BM_ExpoHallBoothCommandsCached)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
