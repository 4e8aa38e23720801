/*
 * Sets up a fresh scene for each test and gives the test pointers to its parts. Input goes in
 * through Send, which passes a keyword and JSON text to the object holding the CommLineIn. Results
 * are read back from the commander's executed and undone lists, from the static user mode, or from
 * what the camera and holder recorded.
 */
#pragma once
// The main scene's managers, started, with a camera affected by user modes and
// a counting settings holder collected at start.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/ISettingHolder.h"
#include "core/IUserModeAffected.h"
#include "core/MainScene.h"
#include "core/Settings.h"
#include "core/SettingsManager.h"
#include "core/UserModeHandler.h"
#include "core/commands/CommLineIn.h"
#include "core/commands/Commander.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "support/WorldTest.h"

namespace vqtest {

class FakeCamera : public engine::Behaviour, public IUserModeAffected {
    VQ_TYPE(FakeCamera, engine::Behaviour)

public:
    // Modes as plain ints in order of arrival; SetUp empties the list, so a test sees just those
    // sent after start.
    std::vector<int> told;
    void ChangeUserMode(EUserModes aMode) override { told.push_back(static_cast<int>(aMode)); }
};

class CountingHolder : public engine::Behaviour, public ISettingHolder {
    VQ_TYPE(CountingHolder, engine::Behaviour)

public:
    int changes = 0;
    std::shared_ptr<Settings> last;
    void ChangeSettings(const std::shared_ptr<Settings>& s) override {
        ++changes;
        last = s;
    }
    void FetchSettings(Settings& s) override { s.ShowJobsite = true; }
};

class PipelineTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        MainScene::BuildManagers(*engine::SceneManager::GetActiveScene());
        camera = engine::GameObject::Create("Camera")->AddComponent<FakeCamera>();
        holder = engine::GameObject::Create("Holder")->AddComponent<CountingHolder>();
        // The frame runs before the lookups and before told is cleared, so a mode announced during
        // it is not counted.
        engine::Application::RunFrame(0.02f);
        entry = engine::FindObjectOfType<CommLineIn>();
        commander = Commander::Instance();
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(commander, nullptr);
        // The holder's changes is not reset here, so compare it with a value taken earlier in the
        // test.
        camera->told.clear();
    }

    // Through the entry object's name, as the host page calls it.
    void Send(const std::string& keyword, const std::string& json) {
        // A failed ASSERT leaves only Send; the calling test carries on.
        ASSERT_TRUE(entry->gameObject()->SendMessage(keyword, engine::Value(json))) << keyword;
    }
    size_t undoCount() const { return commander->ExecutedCommands().size(); }
    size_t redoCount() const { return commander->UndoneCommands().size(); }
    int mode() const { return static_cast<int>(GlobalSettings::currentUserMode); }

    FakeCamera* camera = nullptr;
    CountingHolder* holder = nullptr;
    CommLineIn* entry = nullptr;
    Commander* commander = nullptr;
};

} // namespace vqtest
