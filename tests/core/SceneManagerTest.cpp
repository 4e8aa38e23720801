/*
 * Takes the scene manager through loading, jobsite reset, game start, scene reload and the hand
 * button cooldown. The fixture wires it to a screen, a spinner and a jobsite, and adds avatar and
 * HUD fakes that record what they are told. Delays are measured in game time by stepping frames,
 * while tests with a local server also wait in real time for replies. Some tests swap entries in
 * the shared command routes and must put them back, and some reset the world early so that its
 * objects go before the local server they talk to.
 */
#include "engine/core/SceneManager.h"

#include <atomic>
#include <gtest/gtest.h>

#include "core/AssetLoader.h"
#include "core/GameStateManager.h"
#include "core/GlobalInputController.h"
#include "core/IxoSceneManager.h"
#include "core/commands/CommandRoutes.h"
#include "core/support/Frames.h"
#include "core/support/PipelineFixture.h"
#include "core/support/ServiceDoubles.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "support/LocalHttpServer.h"

namespace {

class SceneManagerTest : public vqtest::PipelineTest {
protected:
    void SetUp() override {
        PipelineTest::SetUp();
        // The cooldown flag is static, and a test may leave it changed, so it is cleared before
        // each test.
        Ixo_OvrInputUtility::Reset();
        avatar = engine::GameObject::Create("Avatar")->AddComponent<vqtest::FakeAvatar>();
        hud = engine::GameObject::Create("MobileHUD")->AddComponent<vqtest::FakeMobileHUD>();
        jobsite = engine::GameObject::Create("Jobsite");
        screen = engine::GameObject::Create("LoadingScreen");
        // The screen starts off, so finding it active after LoadScene proves that the call showed
        // it.
        screen->SetActive(false);
        spinner = engine::GameObject::Create("Spinner");
        // The manager already exists after the base set-up; here it is only looked up and pointed
        // at this fixture's objects.
        manager = engine::FindObjectOfType<IxoSceneManager>();
        ASSERT_NE(manager, nullptr);
        manager->jobsite = jobsite;
        manager->loadingScreen = screen;
        manager->loadingAnimation = spinner->transform();
        engine::Application::RunFrame(0.02f);
    }

    // Game time at which the loading screen went off, running frames of dt.
    float RunUntilScreenOff(float dt, float limit, const std::function<void(float)>& each = nullptr) {
        // The result is seconds since this call, not absolute game time. The callback runs before
        // each frame with the time elapsed so far, and the screen is checked after the frame, so
        // the result can be late by up to one dt. Reaching the limit with the screen still on
        // gives -1.
        const float start = engine::Time::time();
        while (engine::Time::time() - start < limit) {
            if (each) each(engine::Time::time() - start);
            engine::Application::RunFrame(dt);
            if (!screen->activeSelf()) return engine::Time::time() - start;
        }
        return -1;
    }

    // The world owns these objects; the raw pointers must not be used after a world reset or scene
    // load has destroyed them.
    vqtest::FakeAvatar* avatar = nullptr;
    vqtest::FakeMobileHUD* hud = nullptr;
    engine::GameObject* jobsite = nullptr;
    engine::GameObject* screen = nullptr;
    engine::GameObject* spinner = nullptr;
    IxoSceneManager* manager = nullptr;
};

TEST_F(SceneManagerTest, WithoutImagesTheScreenLiftsAbout32SecondsLater) {
    manager->LoadScene();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_TRUE(GlobalInputController::Instance()->IsLoading());
    // The fake records calls in order, so this fixes both their sequence and that nothing else was
    // called.
    EXPECT_EQ(hud->calls, (std::vector<std::string>{"ThirdPerson 1", "MobileGUI 1"}));
    const float off = RunUntilScreenOff(0.1f, 40);
    // The last 2 of these 32 seconds match the delay after the final image in the next test; the
    // rest is time spent waiting for images that never come.
    EXPECT_NEAR(off, 32.0f, 0.35f);
    EXPECT_FALSE(GlobalInputController::Instance()->IsLoading());
    EXPECT_TRUE(avatar->movement.gates);
    // At 0.1 s a frame, 32 s make about 320 frames, so more than 300 calls means the block is
    // renewed per frame and not set once.
    EXPECT_GT(avatar->movement.disables, 300); // walking blocked every frame of the wait
    EXPECT_EQ(hud->calls.back(), "MobileGUI 0");
    EXPECT_NE(spinner->transform()->localEulerAngles().z, 0.0f);
}

TEST_F(SceneManagerTest, ImagesThatEndAt5SecondsLiftTheScreen2SecondsLater) {
    // The handler holds its reply until this flag is set, which lets the test choose the moment
    // the image finishes. It is atomic because the handler runs on a server thread.
    std::atomic<bool> release{false};
    vqtest::LocalHttpServer server;
    engine::Texture2D pixel(2, 2);
    auto png = pixel.EncodeToPNG();
    std::string body(png->begin(), png->end());
    server.http().Get("/img.png", [&](const httplib::Request&, httplib::Response& res) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        res.set_content(body, "image/png");
    });
    ASSERT_TRUE(server.Start());
    auto* loader = engine::GameObject::Create("AssetLoader")->AddComponent<AssetLoader>();
    engine::Application::RunFrame(0.02f);

    manager->LoadScene();
    loader->ApplyImageToTexture(server.Url("/img.png"), engine::CreatePrimitive(engine::PrimitiveType::Cube));
    float releasedAt = -1;
    const float off = RunUntilScreenOff(0.05f, 20, [&](float t) {
        // The release happens once, on the first tick at or after 5 s. Waiting inside the callback
        // with frames of zero length lets the image arrive without moving the clock, so releasedAt
        // is also the game time at which loading ended.
        if (t >= 5.0f && !release) {
            release = true;
            releasedAt = t;
            // Real time for the reply; game time stands still meanwhile.
            vqtest::RunFramesUntil([&] { return loader->GetLoadedImgCount() == 0; }, 0.0f);
        }
    });
    // If the screen had lifted before the release, releasedAt would still be -1 and the comparison
    // below would mean nothing.
    ASSERT_GT(releasedAt, 0);
    // A release at 5.0 s should lift the screen at about 7.0 s; the tolerance of 0.2 covers four
    // frames of 0.05 s.
    EXPECT_NEAR(off, releasedAt + 2.0f, 0.2f);
    // Destroys the loader while the server and the release flag, both local to this test, still
    // exist.
    engine::World::Reset();
}

TEST_F(SceneManagerTest, NoSecondTurnOffRoutineWhileOneRuns) {
    manager->LoadScene();
    // A limit of 31 s falls short of the 32 s lift, so the helper returns -1.
    float t = RunUntilScreenOff(0.1f, 31); // stops short: not yet off
    ASSERT_LT(t, 0);
    // Five more frames bring the clock to about 31.5 s, inside the final two seconds in which the
    // turn-off routine runs.
    engine::Application::RunFrames(5, 0.1f); // turn-off running now
    ASSERT_TRUE(manager->coEndStartScreen.isRunning());
    // This copy of the handle is compared after the second LoadScene; had that call started
    // another routine, the two would differ.
    engine::Coroutine running = manager->coEndStartScreen;
    manager->LoadScene(); // a second screen with no images
    EXPECT_TRUE(manager->coEndStartScreen == running);
    // About half a second remains for the running routine. A fresh wait of 32 s would pass the 3 s
    // limit and give -1.
    EXPECT_GT(RunUntilScreenOff(0.1f, 3), 0); // the running one hides it
}

TEST_F(SceneManagerTest, JobsiteResetClassifiesNamesExactly) {
    std::vector<std::pair<std::string, std::string>> issued;
    auto capture = [&](const std::string& keyword) {
        // The replacement route only records the keyword and its text, so nothing is removed. Set
        // returns the previous route, which the test keeps. The route refers to the local list
        // issued and therefore has to be swapped out before the test ends.
        CommandRoute route;
        route.kind = RouteKind::Direct;
        route.act = [&issued, keyword](std::string_view text) { issued.emplace_back(keyword, text); };
        return CommandRoutes::Set(keyword, route);
    };
    CommandRoute oldObject = capture("RemoveObject");
    CommandRoute oldCrane = capture("RemoveCrane");

    auto child = [&](const std::string& name, engine::GameObject* parent) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go;
    };
    // The name decides the treatment: all digits give RemoveObject with a numeric ID, C1 gives
    // RemoveCrane with a string ID, and a "New Game Object" is a holder whose children are
    // examined in its place. Any other name is destroyed directly with a warning.
    child("12", jobsite);
    child("C1", jobsite);
    engine::GameObject* holder = child("New Game Object", jobsite);
    child("7", holder);
    child("New Game Object", jobsite);
    // A Ref turns false once its object is destroyed, so it can be tested after the reset where a
    // raw pointer would dangle.
    engine::Ref<engine::GameObject> lounge = child("Cocktail_Lounge", jobsite);
    engine::LogCapture log;
    manager->StartSceneReset("v1");

    CommandRoutes::Set("RemoveObject", oldObject);
    CommandRoutes::Set("RemoveCrane", oldCrane);
    // Order counts: 7, inside the holder, comes before 12 although 12 was added first. The empty
    // holder issues no command.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"RemoveObject", R"({"ID":7})"}, {"RemoveObject", R"({"ID":12})"}, {"RemoveCrane", R"({"ID":"C1"})"}};
    EXPECT_EQ(issued, expected);
    EXPECT_FALSE(lounge);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "Jobsite reset: \"Cocktail_Lounge\" is not a commanded object; destroyed directly."));
    // The four are 12, C1 and the two holders; 7 is a grandchild and is not counted.
    EXPECT_EQ(jobsite->transform()->childCount(),
              4); // the lounge is gone at once; the rest is the stand-ins' to remove
}

TEST_F(SceneManagerTest, StartGameSetsUpViewsSkyAndCamera) {
    auto* views = engine::GameObject::Create("Views")->AddComponent<vqtest::FakeViews>();
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = engine::Camera::kMainCameraTag;
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Starting from a single layer makes the later change to all layers visible.
    camera->cullingMask = 1;
    auto* state = engine::GameObject::Create("GameState")->AddComponent<GameStateManager>();
    // Set beforehand so that the check below can tell that StartGame cleared it.
    Ixo_OvrInputUtility::isHandButtonUIOnCooldown = true;
    state->StartGame();
    EXPECT_EQ(state->currentGameState, GameStateManager::GameState::START_GAME);
    EXPECT_FALSE(Ixo_OvrInputUtility::isHandButtonUIOnCooldown);
    // The test never passes the camera on; it carries only the main camera tag.
    EXPECT_EQ(views->startCamera, camera);
    EXPECT_EQ(views->inits, 1);
    EXPECT_EQ(views->sky, 4);
    EXPECT_EQ(camera->cullingMask, ~0);
}

TEST_F(SceneManagerTest, OtherStatesAreOnlyStored) {
    // Unlike the StartGame test, this one creates no views and no camera for the state manager to
    // work with.
    auto* state = engine::GameObject::Create("GameState")->AddComponent<GameStateManager>();
    for (auto s : {GameStateManager::GameState::RESTART_GAME, GameStateManager::GameState::COMPANY_LOGIN,
                   GameStateManager::GameState::HOST_LOGIN}) {
        state->SetGamestate(s);
        EXPECT_EQ(state->currentGameState, s);
    }
    state->CreateGame();
    EXPECT_EQ(state->currentGameState, GameStateManager::GameState::HOST_LOGIN);
    state->JoinGame();
    EXPECT_EQ(state->currentGameState, GameStateManager::GameState::CLIENT_LOGIN);
}

TEST_F(SceneManagerTest, ResetWhileNotConnectedReloadsTheMainSceneAFrameLater) {
    // The main scene's name is bound to a tiny builder, so the object "Fresh" marks that a reload
    // took place.
    engine::SceneManager::RegisterScene(MainScene::kName, [](engine::Scene&) { engine::GameObject::Create("Fresh"); });
    engine::GameObject* object = engine::GameObject::Create("GameState");
    object->AddComponent<GameStateManager>();
    object->AddComponent<ChangeScene>();
    // The reload destroys the old scene's manager, and this Ref shows it by turning false.
    engine::Ref<IxoSceneManager> old = manager;
    manager->ResetQuandor();
    // The state changes within the call itself, before any frame runs.
    EXPECT_EQ(GameStateManager::Instance()->currentGameState, GameStateManager::GameState::RESET_GAME);
    engine::Application::RunFrame(0.02f); // the routine's frame wait
    engine::Application::RunFrame(0.02f); // the load at the end of this frame
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), MainScene::kName);
    EXPECT_NE(engine::GameObject::Find("Fresh"), nullptr);
    EXPECT_FALSE(old);
}

TEST_F(SceneManagerTest, ResetWhileInARoomLeavesAndDisconnectsBeforeTheReload) {
    // Port 0 lets the system choose a free port, so the client takes the real number from the
    // server after it has started.
    auto server = engine::RoomServer::CreateEnet("127.0.0.1", 0);
    ASSERT_TRUE(server && server->Start());
    engine::RoomClient& client = engine::RoomClient::Main();
    client.settings().port = server->port();
    ASSERT_TRUE(client.ConnectUsingSettings());
    // Joining needs a finished connection, and that arrives over several frames, so each stage is
    // awaited before the next begins.
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return client.state() == engine::ClientState::ConnectedToGameServer; }));
    ASSERT_TRUE(client.JoinOrCreateRoom("Hall"));
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return client.InRoom(); }));

    // Starts as true so that only the builder, sampling the connection at the moment of loading,
    // can make the check below succeed.
    bool connectedAtLoad = true;
    engine::SceneManager::RegisterScene(MainScene::kName, [&](engine::Scene&) {
        connectedAtLoad = engine::RoomClient::Main().IsConnected();
        engine::GameObject::Create("Fresh");
    });
    manager->ResetQuandor();
    engine::Application::RunFrame(0.02f);
    EXPECT_EQ(engine::GameObject::Find("Fresh"), nullptr); // still leaving the room
    ASSERT_TRUE(vqtest::RunFramesUntil([] { return engine::GameObject::Find("Fresh") != nullptr; }));
    EXPECT_FALSE(connectedAtLoad);
    EXPECT_FALSE(engine::RoomClient::Main().InRoom());
    engine::World::Reset(); // the client goes before its server
}

TEST_F(SceneManagerTest, VrResetRestartsOnceTheListHasRefilledTheJobsiteAndBundlesArrived) {
    // The lambda is called on the spot to build the route. Its action destroys "12" immediately,
    // so the jobsite is already empty when the reset call returns.
    CommandRoute oldRemove = CommandRoutes::Set("RemoveObject", [] {
        CommandRoute route;
        route.kind = RouteKind::Direct;
        route.act = [](std::string_view) {
            if (engine::GameObject* child = engine::GameObject::Find("12")) engine::Object::DestroyImmediate(child);
        };
        return route;
    }());
    std::atomic<bool> release{false};
    vqtest::LocalHttpServer server;
    server.http().Get("/booth.engine3D", [&](const httplib::Request&, httplib::Response& res) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A failed download is enough here: the restart waits until no URL is loading, not until a
        // bundle has arrived intact.
        res.status = 404;
    });
    ASSERT_TRUE(server.Start());
    AssetLoader* loader = AssetLoader::Instance();
    ASSERT_NE(loader, nullptr);
    auto* state = GameStateManager::Instance();
    engine::GameObject::Create("12")->transform()->SetParent(jobsite->transform());

    manager->VRStartSceneReset();
    // The removals are issued inside the reset call, so the old route can return before any frame
    // runs.
    CommandRoutes::Set("RemoveObject", oldRemove);
    EXPECT_EQ(jobsite->transform()->childCount(), 0);
    engine::Application::RunFrames(5, 0.02f);
    // No download is pending at this point either, so an empty jobsite alone is enough to hold
    // back the restart.
    EXPECT_NE(state->currentGameState, GameStateManager::GameState::RESTART_GAME); // jobsite empty

    // The list refills the jobsite; one of its bundles is still downloading.
    engine::GameObject::Create("5")->transform()->SetParent(jobsite->transform());
    // Now the jobsite has a child but one URL is still loading, which tests the second condition
    // by itself.
    loader->GetObject(server.Url("/booth.engine3d"), 1);
    engine::Application::RunFrames(5, 0.02f);
    EXPECT_NE(state->currentGameState, GameStateManager::GameState::RESTART_GAME);
    release = true;
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return loader->GetLoadingUrlCount() == 0; }));
    // Gives the waiting routine frames in which to notice that both conditions hold.
    engine::Application::RunFrames(2, 0.02f);
    EXPECT_EQ(state->currentGameState, GameStateManager::GameState::RESTART_GAME);
    engine::World::Reset();
}

TEST_F(SceneManagerTest, HandButtonCooldownEndsAQuarterSecondAfterTheFirstCall) {
    manager->StartHandButtonUICoolDown();
    EXPECT_TRUE(Ixo_OvrInputUtility::isHandButtonUIOnCooldown);
    engine::Application::RunFrame(0.1f);
    // With a quarter second counted from the first call, the flag is still set at 0.2 s and clear
    // at 0.3 s. Had this call at 0.1 s restarted the count, the cooldown would last until 0.35 s
    // and the final check would fail.
    manager->StartHandButtonUICoolDown(); // does not extend
    engine::Application::RunFrame(0.1f);
    EXPECT_TRUE(Ixo_OvrInputUtility::isHandButtonUIOnCooldown);
    engine::Application::RunFrame(0.1f);
    EXPECT_FALSE(Ixo_OvrInputUtility::isHandButtonUIOnCooldown);
}

} // namespace
