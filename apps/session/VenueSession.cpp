#include "apps/session/VenueSession.h"

#include "core/MainScene.h"
#include "core/commands/CommLineIn.h"
#include "core/web/WebCallsUtil.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataFolders.h"
#include "interaction/InteractionLibrary.h"
#include "multiplayer/HumanoidNetworking.h"
#include "multiplayer/IxoPlayerTemplate.h"
#include "multiplayer/LogInOnPC.h"
#include "multiplayer/MobilePermissionsRequest.h"
#include "multiplayer/NetworkingStarter.h"
#include "multiplayer/RelayPlayerManager.h"
#include "multiplayer/RelayStarter.h"
#include "multiplayer/SharedBallTemplate.h"
#include "multiplayer/VoiceManager.h"
#include "multiplayer/local_avatar/AvatarOptionsHandler.h"
#include "multiplayer/local_avatar/SceneScripts.h"
#include "venue/VenueLibrary.h"
#include "venue/VenueSettings.h"
#include "venue/ui/VRTiraloStartMenu.h"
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
    if (!options.signIn.empty()) {
        mPerson = SignInStandIn::Parse(options.signIn);
        if (!mPerson) {
            // The text holds the code: it is not repeated.
            engine::Debug::LogError("--sign-in needs EMAIL:CODE");
            return false;
        }
        mPerson->SetAvatarChoices(options.avatarChoices);
    } else if (!options.avatarChoices.empty()) {
        engine::Debug::LogError("--avatar-choice needs --sign-in: nobody is at the login menu to choose");
        return false;
    }
    VenueLibrary::Install();
    Kardel::InteractionLibrary::Install();
    Kardel::Humanoid::HumanoidNetworking::Install();
    SceneScripts::Install();
    IxoPlayerTemplate::Install();
    SharedBallTemplate::Install();
    VenueUiLibrary::Install();
    // The phone HUD's template asks for the microphone with it (named here so the library keeps it).
    (void)MobilePermissionsRequest::StaticType();
    // The login menu's avatar step is the options screen.
    (void)AvatarOptionsHandler::StaticType();
    if (!options.webApi.empty()) {
        WebCallsUtil::SetWebApiBase(options.webApi);
        engine::Debug::Log("Web API on " + WebCallsUtil::webApiBase());
    } else {
        mSite = std::make_unique<SampleSite>();
        if (!mSite->Start()) return false;
    }
    VenueSettings::LoadDeployment(engine::DataFolders::persistentDataPath(), mSite != nullptr);
    return true;
}

namespace {

// Makes `make` in the scene, whatever scene is active now.
template <class F>
engine::GameObject* CreateIn(engine::Scene* scene, F make) {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    engine::SceneManager::SetActiveScene(scene);
    engine::GameObject* made = make();
    if (active) engine::SceneManager::SetActiveScene(active);
    return made;
}

engine::GameObject* InstantiateNamed(const char* templateName) {
    engine::GameObject* original = engine::Resources::LoadTemplate(templateName);
    if (!original) return nullptr; // logged by the resources
    engine::GameObject* made = engine::Object::Instantiate(original);
    made->name = templateName;
    return made;
}

} // namespace

engine::GameObject* VenueSession::BuildSessionDriver() {
    engine::GameObject* driver = engine::GameObject::Create("LogInOnPC");
    // Not started on its own: the lobby's room change makes the first connection.
    auto* starter = driver->AddComponent<NetworkingStarter>();
    starter->autoStart = false;
    starter->playerPrefab = engine::Resources::LoadTemplate(RelayStarter::kPlayerTemplate);
    // The presence object after each join, and the voice groups.
    driver->AddComponent<RelayPlayerManager>();
    driver->AddComponent<VoiceManager>();
    driver->AddComponent<LogInOnPC>();
    return driver;
}

void VenueSession::BuildAttendeeInterface() { InstantiateNamed(IMobileHUD::kObjectName); }

void VenueSession::Frame() {
    if (mSite) mSite->LogReports();
    engine::Scene* signedIn = engine::SceneManager::GetSceneByName(VRTiraloStartMenu::kSceneName);
    engine::Scene* main = signedIn ? signedIn : engine::SceneManager::GetSceneByName(MainScene::kName);
    if (!main || !engine::GameObject::Find(MainScene::kCommandEntryObject)) return;
    if (mPerson && !signedIn) {
        // The login menu comes first; the venue waits for the enter step.
        if (!mMenuShown) {
            mMenuShown = true;
            if (CreateIn(main, [] { return InstantiateNamed(kLoginMenuTemplate); })) {
                engine::Debug::Log("Login menu shown");
                mPerson->Begin();
            }
        }
        mPerson->Frame();
        return;
    }
    if (mPerson && !mEntered) {
        mEntered = true;
        engine::Debug::Log(std::string("Venue restarted as ") + VRTiraloStartMenu::kSceneName +
                           " with the signed-in attendee");
    }
    if (!mDriver) mDriver = CreateIn(main, BuildSessionDriver);
    if (!mVisit) return;
    // As a door would, once the attendee stands in the lobby and the layout fetch has ended.
    RoomLoader* loader = RoomLoader::Instance();
    CommLineIn* entry = engine::FindObjectOfType<CommLineIn>();
    if (!loader || !entry || loader->isLoading()) return;
    if (loader->currentRoom != RoomLoader::ROOMS::LOBBY && loader->currentRoom != RoomLoader::ROOMS::LOBBY_DOORS)
        return;
    if (entry->boothLayoutCo.isRunning() || (!entry->boothLayoutCo && !entry->boothsLoaded)) return;
    // And once the others can see the attendee there: the lobby's network room joined.
    LogInOnPC* driver = mDriver ? mDriver->GetComponent<LogInOnPC>() : nullptr;
    if (!driver || !driver->IsInRoom() || !engine::GameObject::Find(IRelayPlayer::kLocalName)) return;
    if (*mVisit == RoomLoader::ROOMS::MEETING_ROOM) {
        // Through the door and its panel, as a person goes: the panel's first meeting.
        if (!mMeetingDoor) {
            engine::Debug::Log("Walking from the lobby to a meeting door");
            mMeetingDoor.emplace();
        }
        if (mMeetingDoor->Frame()) mVisit.reset();
        return;
    }
    engine::Debug::Log(std::string("Walking from the lobby to ") + RoomLoader::Name(*mVisit));
    loader->LoadNewRoom(*mVisit);
    mVisit.reset();
}
