#include "venue/ConferenceServerLoader.h"

#include "core/IxoSceneManager.h"
#include "core/commands/CommLineIn.h"
#include "core/web/WebCallsUtil.h"

VQ_DEFINE_TYPE(ConferenceServerLoader)

void ConferenceServerLoader::Register(engine::TypeInfo& type) {
    type.Field("boothURL", &ConferenceServerLoader::boothURL).Method("LoadBooths", &ConferenceServerLoader::LoadBooths);
}

void ConferenceServerLoader::Awake() {
    if (boothURL.empty()) boothURL = WebCallsUtil::webApiBase() + "api/booths/conference/1";
}

void ConferenceServerLoader::LoadBooths() {
    if (mWait.isRunning()) return;
    mWait = StartCoroutine(WaitForComm());
}

engine::Routine ConferenceServerLoader::WaitForComm() {
    for (;;) {
        IxoSceneManager* manager = IxoSceneManager::Instance();
        if (manager && manager->mCommandLineIn) break;
        co_yield nullptr;
    }
    // One fetch: it retries on its own and ends once the layouts are loaded or it gives up.
    IxoSceneManager::Instance()->mCommandLineIn->LoadBoothLayout(boothURL);
}
