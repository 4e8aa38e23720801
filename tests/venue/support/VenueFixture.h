/*
 * Builds a running main scene for each venue test and keeps pointers to the parts the test drives.
 * SetUp installs the library, builds the managers, adds the avatar and session doubles, runs one
 * frame and then looks up the command entry and the loader. A test can then register rooms, send a
 * command by keyword and settle the loader before it checks the doubles.
 */
#pragma once
// The main scene's managers with the venue installed, a local avatar registry
// whose root object is "Humanoid", and a session driver that records the
// network rooms. Room scenes are registered per test in code.
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "core/MainScene.h"
#include "core/commands/CommLineIn.h"
#include "core/commands/Commander.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "support/WorldTest.h"
#include "venue/RoomLoader.h"
#include "venue/VenueLibrary.h"
#include "venue/support/VenueDoubles.h"

namespace vqtest {

class VenueTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        VenueLibrary::Install();
        MainScene::BuildManagers(*engine::SceneManager::GetActiveScene());
        avatar = engine::GameObject::Create("AvatarRegistry")->AddComponent<VenueAvatar>();
        humanoid = engine::GameObject::Create("Humanoid");
        seats = humanoid->AddComponent<SeatReceiver>();
        avatar->humanoid = humanoid;
        driver = engine::GameObject::Create("LogInOnPC")->AddComponent<RecordingDriver>();
        engine::Application::RunFrame(0.02f);
        entry = engine::FindObjectOfType<CommLineIn>();
        commander = Commander::Instance();
        loader = RoomLoader::Instance();
        // A fatal failure in SetUp keeps the test body from running, so tests may use these two
        // pointers without checking them.
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(loader, nullptr);
    }

    static void RegisterRoom(const std::string& name, std::function<void()> build = nullptr) {
        // The lambda holds its own copy of build, which therefore outlives this call. Without a
        // build function the scene loads empty.
        engine::SceneManager::RegisterScene(name, [build](engine::Scene&) {
            if (build) build();
        });
    }
    static engine::GameObject* Spawn(const std::string& name, engine::Vector3 at, engine::Vector3 euler = {}) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalEulerAngles(euler);
        return go;
    }
    static void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::Application::RunFrame(dt);
    }
    // Frames until the room loader has no load running (and nothing queued).
    void Settle(int limit = 200) {
        // Reaching the limit is not a failure in itself, so a stuck load shows only in the test's
        // own checks. The default allows 200 + 2 frames, or 4.04 s of simulated time.
        for (int i = 0; i < limit && (loader->isLoading() || loader->queuedRoom()); ++i) Frames(1);
        Frames(2);
    }
    void Send(const std::string& keyword, const std::string& json) {
        // A fatal assertion returns from Send only; the calling test carries on.
        ASSERT_TRUE(entry->gameObject()->SendMessage(keyword, engine::Value(json))) << keyword;
    }
    engine::GameObject* Jobsite() const { return engine::GameObject::Find(MainScene::kJobsiteObject); }

    VenueAvatar* avatar = nullptr;
    engine::GameObject* humanoid = nullptr;
    SeatReceiver* seats = nullptr;
    RecordingDriver* driver = nullptr;
    CommLineIn* entry = nullptr;
    Commander* commander = nullptr;
    RoomLoader* loader = nullptr;
};

} // namespace vqtest
