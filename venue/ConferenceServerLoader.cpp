/*
 * Waits until the scene manager has its command entry, lets that entry fetch the booth layouts and
 * logs the result. The work runs in a coroutine, so the scene goes on meanwhile. Awake settles the
 * address before Start uses it.
 */
#include "venue/ConferenceServerLoader.h"

#include "core/IxoSceneManager.h"
#include "core/commands/CommLineIn.h"
#include "core/services/PlanningVenueServices.h"
#include "core/web/WebCallsUtil.h"
#include "engine/core/Debug.h"

VQ_DEFINE_TYPE(ConferenceServerLoader)

void ConferenceServerLoader::Register(engine::TypeInfo& type) {
    type.Field("boothURL", &ConferenceServerLoader::boothURL).Method("LoadBooths", &ConferenceServerLoader::LoadBooths);
}

void ConferenceServerLoader::Awake() {
    // An address that is already set wins over the default.
    if (boothURL.empty()) boothURL = WebCallsUtil::webApiBase() + "api/booths/conference/1";
}

void ConferenceServerLoader::LoadBooths() {
    // A call during the wait or the fetch is ignored; once the coroutine has ended, a new call
    // fetches again.
    if (mWait.isRunning()) return;
    mWait = StartCoroutine(WaitForComm());
}

engine::Routine ConferenceServerLoader::WaitForComm() {
    // The manager and its entry may appear later than this component, so both are looked up afresh
    // on each turn.
    for (;;) {
        IxoSceneManager* manager = IxoSceneManager::Instance();
        if (manager && manager->mCommandLineIn) break;
        co_yield nullptr;
    }
    // One fetch: it retries on its own and ends once the layouts are loaded or it gives up.
    engine::Ref<CommLineIn> entry = IxoSceneManager::Instance()->mCommandLineIn.get();
    // entry is a Ref, so the loop below also ends when the entry is destroyed during the fetch.
    entry->LoadBoothLayout(boothURL);
    while (entry && entry->boothLayoutCo.isRunning()) co_yield nullptr;
    // Booth 3 with layout 1 and booth 4 with layout 2 are logged as 2 (3:1, 4:2); an empty list is
    // logged as plain 0.
    const auto& layouts = BoothLayouts::boothConfigs();
    std::string list;
    for (const BoothConfig& c : layouts)
        list += (list.empty() ? "" : ", ") + std::to_string(c.Number) + ":" + std::to_string(c.Layout);
    engine::Debug::Log("Booth layouts: " + std::to_string(layouts.size()) + (list.empty() ? "" : " (" + list + ")"));
}
