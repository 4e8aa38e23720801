/*
 * Runs the main scene's loading screen, clears the jobsite through the command entry object and
 * passes reset requests to GameStateManager. LoadSceneRoutine blocks walking while it waits for
 * images, then starts TurnOffStartScreen, which lifts the block and hides the screen. A VR reset
 * clears the jobsite, asks the entry object to reload, and polls until content is back before it
 * changes the game state. The coroutines share loadTime and coEndStartScreen, so neither belongs
 * to a single run.
 */
#include "core/IxoSceneManager.h"

#include <vector>

#include "core/AssetLoader.h"
#include "core/GameStateManager.h"
#include "core/GlobalInputController.h"
#include "core/GlobalSettings.h"
#include "core/QualitySettingsManager.h"
#include "core/Utilities.h"
#include "core/commands/CommLineIn.h"
#include "core/services/NeighbourServices.h"
#include "core/web/WebCallsUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

VQ_DEFINE_TYPE(IxoSceneManager)

namespace {

// A null loader counts as no images, so the first wait of the loading routine then runs to its
// time limit.
int LoadingImages() {
    AssetLoader* loader = AssetLoader::Instance();
    return loader ? loader->GetLoadedImgCount() : 0;
}

int LoadingBundles() {
    AssetLoader* loader = AssetLoader::Instance();
    return loader ? loader->GetLoadingUrlCount() : 0;
}

// Looks the movement up anew on each call, so an avatar that appears in the middle of a wait is
// blocked as well.
void BlockWalking() {
    if (IHumanoidMovement* movement = NeighbourServices::LocalMovement()) movement->DisableAllWakingDirections();
}

// "C12" is a crane root; a lone "C" fails the size test and "12" fails the letter test.
bool IsCraneRootName(std::string_view name) {
    return name.size() > 1 && name[0] == 'C' && Utilities::IsAllDigits(name.substr(1));
}

bool IsObjectIdName(std::string_view name) { return !name.empty() && Utilities::IsAllDigits(name); }

// {"ID":n} with n as a JSON number (no leading zeros).
std::string NumericIdJson(std::string_view digits) {
    // "007" gives first = 2 and the number 7. "000" has no other digit, so it becomes 0 rather
    // than an empty value.
    size_t first = digits.find_first_not_of('0');
    std::string_view number = first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
    return "{\"ID\":" + std::string(number) + "}";
}

} // namespace

void IxoSceneManager::Register(engine::TypeInfo& type) {
    type.Method("StartLoadScene", &IxoSceneManager::StartLoadScene);
    type.Method("StartSceneReset", &IxoSceneManager::StartSceneReset);
    type.Method("VRStartSceneReset", &IxoSceneManager::VRStartSceneReset);
    type.Method("ResetQuandor", &IxoSceneManager::ResetQuandor);
    type.Method("SendOpenEditJobsiteMenuToWebsite", &IxoSceneManager::SendOpenEditJobsiteMenuToWebsite);
    type.Method("SendSearchSetupMenuToWebsite", &IxoSceneManager::SendSearchSetupMenuToWebsite);
    type.Method("StartHandButtonUICoolDown", &IxoSceneManager::StartHandButtonUICoolDown);
    type.Field("getURL", &IxoSceneManager::getURL);
    type.Field("postURL", &IxoSceneManager::postURL);
    type.Field("spinRate", &IxoSceneManager::spinRate);
}

void IxoSceneManager::Start() {
    mCommandLineIn = engine::FindObjectOfType<CommLineIn>();
    qualitySettingsManager = GetComponent<QualitySettingsManager>();
    if (!jobsite) jobsite = engine::GameObject::Find("Jobsite");
}

CommLineIn* IxoSceneManager::EntryObject() {
    // Searches again whenever the reference is empty, so calls made before Start, or after the
    // entry object was replaced, can still find one.
    if (!mCommandLineIn) mCommandLineIn = engine::FindObjectOfType<CommLineIn>();
    return mCommandLineIn.get();
}

void IxoSceneManager::SubmitData(const std::string& cmdData) {
    if (CommLineIn* entry = EntryObject()) entry->SendFileData(cmdData);
}

void IxoSceneManager::SubmitDataToTiralo(const std::string& cmdData, const std::string& url) {
    if (CommLineIn* entry = EntryObject()) entry->SendFileDataToTiralo(cmdData, url);
}

void IxoSceneManager::StartLoadScene() { LoadScene(); }

engine::Coroutine IxoSceneManager::LoadScene() { return StartCoroutine(LoadSceneRoutine()); }

void IxoSceneManager::Spin() {
    if (!loadingAnimation) return;
    // Scaled by frame time to keep the speed independent of frame rate: at spinRate 1, a frame of
    // 0.02 s adds 0.02 degrees.
    const float z = loadingAnimation->localEulerAngles().z + spinRate * engine::Time::deltaTime();
    loadingAnimation->SetLocalEulerAngles({0.0f, 0.0f, z});
}

engine::Routine IxoSceneManager::LoadSceneRoutine() {
    loadTime = 0;
    if (loadingScreen) loadingScreen->SetActive(true);
    GlobalInputController* input = GlobalInputController::Instance();
    if (input) input->isLoading = true;
    if (IMobileHUD* hud = NeighbourServices::MobileHud()) {
        hud->ToggleThirdPersonCamera(true);
        hud->ToggleMobileGUI(true);
        if (input && input->IsCardboardMode()) hud->HideLookUI();
    }
    co_yield nullptr;

    BlockWalking();
    // Downloads already under way skip the wait for a beginning and go straight to the wait for
    // the end.
    if (LoadingImages() == 0) {
        co_yield nullptr;
        // Waiting for image downloads to begin.
        while (true) {
            BlockWalking();
            Spin();
            loadTime += engine::Time::deltaTime();
            // Leaves before yielding, so the second wait sees the new count in the same frame. If
            // time ran out with the count still 0, that second wait is skipped.
            if (loadTime > kMaxImageWait || LoadingImages() > 0) break;
            co_yield nullptr;
        }
    }
    // Waiting for them to end; the 30 s bound covers both waits.
    while (LoadingImages() > 0) {
        co_yield nullptr;
        BlockWalking();
        Spin();
        // Continues the first wait's total: if the images took 12 s to begin, about 18 s remain
        // for them to end.
        loadTime += engine::Time::deltaTime();
        if (loadTime > kMaxImageWait) break;
    }
    // While an earlier shutdown is still pending, its handle keeps a second one from starting.
    if (!coEndStartScreen) coEndStartScreen = StartCoroutine(TurnOffStartScreen());
}

engine::Routine IxoSceneManager::TurnOffStartScreen() {
    co_yield nullptr;
    BlockWalking();
    Spin();
    co_yield engine::WaitForSeconds(kScreenOffDelay);
    // Cleared once the delay has passed, so that a later load can start its own shutdown.
    coEndStartScreen = {};
    if (loadingScreen) loadingScreen->SetActive(false);
    // From here on the steps undo what LoadSceneRoutine set: walking, the loading flag, the mobile
    // interface and, in cardboard mode, the look display.
    if (IHumanoidMovement* movement = NeighbourServices::LocalMovement()) movement->EnableAllWakingDirections();
    GlobalInputController* input = GlobalInputController::Instance();
    if (input) input->isLoading = false;
    if (IMobileHUD* hud = NeighbourServices::MobileHud()) {
        hud->ToggleMobileGUI(false);
        if (input && input->IsCardboardMode()) hud->ShowLookUI();
    }
}

void IxoSceneManager::DestroyJobsiteChildren(engine::GameObject* parent) {
    if (!parent) return;
    CommLineIn* entry = EntryObject();
    // The children are collected before anything is removed, because removal changes the child
    // list and its indexes. References are held rather than raw pointers, so the loop below can
    // skip a child that went away with an earlier removal.
    std::vector<engine::Ref<engine::GameObject>> children;
    for (int i = parent->transform()->childCount() - 1; i >= 0; --i)
        children.emplace_back(parent->transform()->GetChild(i)->gameObject());

    // Holds copies of the names, which stay valid whatever the other removals destroy.
    std::vector<std::string> cranes;
    auto removeByName = [&](engine::GameObject* object) {
        const std::string name = object->name;
        if (IsObjectIdName(name)) {
            // A child named "0042" is removed as {"ID":42}. Without an entry object, numbered
            // children stay in place.
            if (entry) entry->RemoveObject(NumericIdJson(name));
        } else {
            // Not an object ID: no keyword can name it.
            engine::Debug::LogWarning("Jobsite reset: \"" + name + "\" is not a commanded object; destroyed directly.");
            engine::Object::DestroyImmediate(object);
        }
    };
    for (const auto& child : children) {
        if (!child) continue;
        const std::string& name = child->name;
        if (IsCraneRootName(name)) {
            cranes.push_back(name);
        } else if (name == engine::GameObject::kDefaultName) {
            // A holder: removed through its first child; an empty one stays.
            if (child->transform()->childCount() > 0) removeByName(child->transform()->GetChild(0)->gameObject());
        } else {
            removeByName(child.get());
        }
    }
    // Crane IDs go out as quoted text with their letter, such as {"ID":"C12"}, unlike the bare
    // numbers used for objects.
    for (const std::string& crane : cranes)
        if (entry) entry->RemoveCrane("{\"ID\":\"" + crane + "\"}");
}

void IxoSceneManager::StartSceneReset(const std::string& /*versionID*/) { DestroyJobsiteChildren(jobsite.get()); }

// The order matters: clearing after the reload request could remove content that has just arrived.
void IxoSceneManager::VRStartSceneReset() {
    DestroyJobsiteChildren(jobsite.get());
    if (CommLineIn* entry = EntryObject()) entry->ReloadQuandor();
    StartCoroutine(WaitForSceneReset());
}

// Polls once per frame with no time limit. The jobsite must have a child and no bundle may be
// loading before RESTART_GAME is set.
engine::Routine IxoSceneManager::WaitForSceneReset() {
    while (!jobsite || jobsite->transform()->childCount() == 0 || LoadingBundles() > 0) co_yield nullptr;
    co_yield nullptr;
    if (GameStateManager* state = GameStateManager::Instance())
        state->SetGamestate(GameStateManager::GameState::RESTART_GAME);
}

void IxoSceneManager::ResetQuandor() {
    if (GameStateManager* state = GameStateManager::Instance())
        state->SetGamestate(GameStateManager::GameState::RESET_GAME);
}

void IxoSceneManager::SendOpenEditJobsiteMenuToWebsite() {
    // Print mode sends no notice. The "4" sent below equals the value of EUserModes::EditJobsite.
    if (GlobalSettings::currentUserMode == EUserModes::Print) return;
    WebCallsUtil::ExternalCall("ViewModeEdited", {WebCallsUtil::CreateParam("ViewMode", "4")});
}

void IxoSceneManager::SendSearchSetupMenuToWebsite() {
    // Sent in any user mode; "5" equals the value of EUserModes::SearchSetup.
    WebCallsUtil::ExternalCall("ViewModeEdited", {WebCallsUtil::CreateParam("ViewMode", "5")});
}

void IxoSceneManager::StartHandButtonUICoolDown() {
    // Raised before the coroutine starts, so the cooldown already holds when this call returns.
    Ixo_OvrInputUtility::isHandButtonUIOnCooldown = true;
    StartCoroutine(HandButtonUICooldown());
}

engine::Routine IxoSceneManager::HandButtonUICooldown() {
    co_yield engine::WaitForSeconds(kHandButtonCooldown);
    Ixo_OvrInputUtility::isHandButtonUIOnCooldown = false;
}
