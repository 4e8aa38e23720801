#include "apps/session/VenueSession.h"

#include "apps/session/LogInOnPCStandIn.h"
#include "core/MainScene.h"
#include "core/commands/CommLineIn.h"
#include "core/web/WebCallsUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "venue/VenueLibrary.h"
#include "venue/ui/VenueUiLibrary.h"

std::optional<RoomLoader::ROOMS> VenueSession::RoomToVisit(const std::string& name) {
    auto room = RoomLoader::Named(name);
    if (!room) return std::nullopt;
    switch (*room) {
    case RoomLoader::ROOMS::EXPO_HALL:
    case RoomLoader::ROOMS::MEETING_ROOM:
    case RoomLoader::ROOMS::COMMITTEE_MEETING:
    case RoomLoader::ROOMS::COCKTAIL_LOUNGE:
    case RoomLoader::ROOMS::PRACTICE_ROOM:
        return room;
    default:
        return std::nullopt;
    }
}

bool VenueSession::Start(const Options& options) {
    if (!options.room.empty()) {
        mVisit = RoomToVisit(options.room);
        if (!mVisit) {
            engine::Debug::LogError("--room: " + options.room +
                                    " is not a room reached from the lobby (EXPO_HALL, MEETING_ROOM, "
                                    "COMMITTEE_MEETING, COCKTAIL_LOUNGE, PRACTICE_ROOM)");
            return false;
        }
    }
    VenueLibrary::Install();
    VenueUiLibrary::Install();
    if (!options.webApi.empty()) {
        WebCallsUtil::SetWebApiBase(options.webApi);
        engine::Debug::Log("Web API on " + WebCallsUtil::webApiBase());
        return true;
    }
    mSite = std::make_unique<SampleSite>();
    return mSite->Start();
}

void VenueSession::Frame() {
    if (mSite) mSite->LogReports();
    if (!mDriverAdded) {
        engine::Scene* main = engine::SceneManager::GetSceneByName(MainScene::kName);
        if (!main || !engine::GameObject::Find(MainScene::kCommandEntryObject)) return;
        mDriverAdded = true;
        engine::Scene* active = engine::SceneManager::GetActiveScene();
        engine::SceneManager::SetActiveScene(main);
        engine::GameObject::Create("LogInOnPC")->AddComponent<LogInOnPCStandIn>();
        if (active) engine::SceneManager::SetActiveScene(active);
    }
    if (!mVisit) return;
    // As a door would, once the attendee stands in the lobby and the layout fetch has ended.
    RoomLoader* loader = RoomLoader::Instance();
    CommLineIn* entry = engine::FindObjectOfType<CommLineIn>();
    if (!loader || !entry || loader->isLoading()) return;
    if (loader->currentRoom != RoomLoader::ROOMS::LOBBY && loader->currentRoom != RoomLoader::ROOMS::LOBBY_DOORS)
        return;
    if (entry->boothLayoutCo.isRunning() || (!entry->boothLayoutCo && !entry->boothsLoaded)) return;
    engine::Debug::Log(std::string("Walking from the lobby to ") + RoomLoader::Name(*mVisit));
    loader->LoadNewRoom(*mVisit);
    mVisit.reset();
}
