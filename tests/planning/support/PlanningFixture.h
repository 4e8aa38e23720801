#pragma once
// The main scene with the planning scene built on it, started, and helpers to
// send keywords as the page does and to look objects up by ID. PlanningHttpTest
// adds a local HTTP server with images, a model bundle and a 404.
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>

#include "core/AssetLoader.h"
#include "core/MainScene.h"
#include "core/commands/CommLineIn.h"
#include "core/commands/Commander.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "planning/PlanningScene.h"
#include "planning/jobsite/Jobsite.h"
#include "planning/objects/BoxObjectLogic.h"
#include "support/LocalHttpServer.h"
#include "support/WorldTest.h"

namespace vqtest {

class PlanningTest : public WorldTest {
protected:
    void SetUp() override;

    // Through the entry object's name, as the host page calls it.
    void Send(const std::string& keyword, const std::string& json);
    void Frame(int count = 1) { engine::Application::RunFrames(count, 0.02f); }
    // A list run as one undo step, as a batch is.
    void RunList(const std::string& list);

    engine::GameObject* Object(int id) const { return jobsite->FindGameObjectInJobSite(std::to_string(id)); }
    BoxObjectLogic* Box(int id) const {
        engine::GameObject* o = Object(id);
        return o ? o->GetComponent<BoxObjectLogic>() : nullptr;
    }
    // {"ID":id,"Type":"Box","Parent":"Jobsite"} plus the extra keys (a text starting with a comma, or empty).
    static std::string BoxJson(int id, const std::string& extra = "");
    size_t undoCount() const { return commander->ExecutedCommands().size(); }

    CommLineIn* entry = nullptr;
    Commander* commander = nullptr;
    Jobsite* jobsite = nullptr;
    AssetLoader* loader = nullptr;
};

class PlanningHttpTest : public PlanningTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames until the condition holds or about 10 s of real time pass (the server answers on loopback).
    bool FramesUntil(const std::function<bool()>& condition);
    std::string Url(const std::string& path) const { return server.Url(path); }

    LocalHttpServer server;
    std::string opaquePng, alphaPng, bundle;
};

} // namespace vqtest
