#pragma once
// The manager of the main scene: the root of all commanded content, the two
// site addresses of the host link, the loading screen that covers the avatar
// while a room and its images arrive, the two ways of clearing the jobsite,
// the page notices that open the planning menus, and the hand-button cooldown.
#include <string>
#include <string_view>

#include "core/IxoSingleton.h"
#include "engine/core/Routine.h"

class CommLineIn;
class QualitySettingsManager;

class IxoSceneManager : public IxoSingleton<IxoSceneManager> {
    VQ_TYPE(IxoSceneManager, IxoSingleton<IxoSceneManager>)

public:
    IxoSceneManager() = default;
    IxoSceneManager(const IxoSceneManager& other) = default;

    // Finds the scene's command entry object (and the jobsite root when none is
    // set) and takes the quality settings of its own object.
    void Start() override;

    void SubmitData(const std::string& cmdData);
    void SubmitDataToTiralo(const std::string& cmdData, const std::string& url);
    void StartLoadScene();
    // Starts the loading-screen routine; the venue's hall loader calls it directly.
    engine::Coroutine LoadScene();
    void StartSceneReset(const std::string& versionID);
    void VRStartSceneReset();
    void ResetQuandor();
    void SendOpenEditJobsiteMenuToWebsite();
    void SendSearchSetupMenuToWebsite();
    void StartHandButtonUICoolDown();

    // Removes every child of `parent` through the entry object's keywords;
    // crane roots ("C" and digits) last, through RemoveCrane.
    void DestroyJobsiteChildren(engine::GameObject* parent);

    // The loading screen's longest wait for images, in seconds of frame time.
    static constexpr float kMaxImageWait = 30.0f;
    static constexpr float kScreenOffDelay = 2.0f;      // seconds after the images
    static constexpr float kHandButtonCooldown = 0.25f; // seconds

    engine::Ref<engine::GameObject> jobsite;
    std::string getURL;
    std::string postURL;
    engine::Ref<CommLineIn> mCommandLineIn;
    engine::Ref<QualitySettingsManager> qualitySettingsManager; // the one on this object, taken at start
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::Transform> loadingAnimation;
    float spinRate = 1.0f; // degrees per second about the spinner's local z
    float loadTime = 0.0f; // seconds since the loading screen was shown
    engine::Coroutine coEndStartScreen;

    static void Register(engine::TypeInfo& type);

private:
    engine::Routine LoadSceneRoutine();
    engine::Routine TurnOffStartScreen();
    engine::Routine WaitForSceneReset();
    engine::Routine HandButtonUICooldown();
    void Spin();
    CommLineIn* EntryObject();
};
