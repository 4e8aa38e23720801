/*
 * Checks the stored user profile, the choice of input mode, the sound library and some development
 * helpers, on components added to a test world. Profile tests point the data folder at a temporary
 * directory and imitate a restart by resetting the world and starting a second profile. Input
 * tests load a device first, then create the controller and read back its mode. Time moves through
 * RunFrame, which is why frames follow the steps that start or load something.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/AudioLibrary.h"
#include "core/DevTools.h"
#include "core/DoNotDestroyData.h"
#include "core/GlobalInputController.h"
#include "core/support/ServiceDoubles.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/DataFolders.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Graphic.h"
#include "engine/xr/XRSettings.h"
#include "support/WorldTest.h"

namespace fs = std::filesystem;

namespace {

class ProfileTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Process id and test name keep runs side by side out of each other's files. The folder is
        // emptied first in case an earlier run with the same id left something behind.
        folder = fs::temp_directory_path() / ("vq-profile-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        engine::DataFolders::SetPersistentDataPath(folder);
    }
    void TearDown() override {
        // The world ends while its data path is still valid; the path is cleared next and the
        // files go last.
        WorldTest::TearDown();
        engine::DataFolders::SetPersistentDataPath({});
        fs::remove_all(folder);
    }
    DoNotDestroyData* StartProfile() {
        auto* profile = engine::GameObject::Create("Profile")->AddComponent<DoNotDestroyData>();
        // The profile reads its stored keys when it starts, so its fields count only after this
        // frame.
        engine::Application::RunFrame(0.02f);
        return profile;
    }
    fs::path folder;
};

TEST_F(ProfileTest, FirstRunHasTheDefaults) {
    DoNotDestroyData* p = StartProfile();
    EXPECT_EQ(p->NameTag, "Username");
    EXPECT_EQ(p->Gender, 0);
    EXPECT_EQ(p->ShirtColor, "Shirt_Striped_Blue");
    EXPECT_EQ(p->PantsColor, "Jeans_Blue");
    EXPECT_EQ(p->SkinColor, "Skin_Type1");
    EXPECT_EQ(p->ShoesColor, "Shoes_Black");
    EXPECT_EQ(p->FemaleEyeColor, "blue_eye");
    EXPECT_EQ(p->FemaleHairStyle, "braid_black");
    EXPECT_EQ(p->FemaleSkinColor, "female001_skin_type1");
    EXPECT_EQ(p->FemaleShoeColor, "flatshoes_basictex2");
    EXPECT_EQ(p->FemaleOutfit, "blouseskirt_pattern_greytan");
    EXPECT_EQ(p->gameObject()->scene(), engine::SceneManager::dontDestroyOnLoadScene());
}

// A row names a setter, the field it must change for that gender, the counterpart it must leave
// alone and the key it writes. Gender 0 goes to the male fields; the rows with 1 to 4 go to the
// female ones.
struct GenderCase {
    int gender;
    void (DoNotDestroyData::*setter)(std::string);
    std::string DoNotDestroyData::*changed;
    std::string DoNotDestroyData::*untouched;
    const char* key;
};

TEST_F(ProfileTest, GenderDependentSettersStoreAndSurviveARestart) {
    const GenderCase cases[] = {
        {0, &DoNotDestroyData::SetPantsColor, &DoNotDestroyData::PantsColor, &DoNotDestroyData::FemaleOutfit,
         "PantsColorPrefKey"},
        {2, &DoNotDestroyData::SetPantsColor, &DoNotDestroyData::FemaleOutfit, &DoNotDestroyData::PantsColor,
         "FemaleOutfitPrefKey"},
        {0, &DoNotDestroyData::SetShoesColor, &DoNotDestroyData::ShoesColor, &DoNotDestroyData::FemaleShoeColor,
         "ShoesColorPrefKey"},
        {1, &DoNotDestroyData::SetShoesColor, &DoNotDestroyData::FemaleShoeColor, &DoNotDestroyData::ShoesColor,
         "FemaleShoeColorPrefKey"},
        {0, &DoNotDestroyData::SetSkinColor, &DoNotDestroyData::SkinColor, &DoNotDestroyData::FemaleSkinColor,
         "SkinColorPrefKey"},
        {4, &DoNotDestroyData::SetSkinColor, &DoNotDestroyData::FemaleSkinColor, &DoNotDestroyData::SkinColor,
         "FemaleSkinColorPrefKey"},
        {0, &DoNotDestroyData::SetHairColor, &DoNotDestroyData::HairColor, &DoNotDestroyData::FemaleHairStyle,
         "HairColorPrefKey"},
        {3, &DoNotDestroyData::SetHairColor, &DoNotDestroyData::FemaleHairStyle, &DoNotDestroyData::HairColor,
         "FemaleHairStylePrefKey"},
    };
    for (const GenderCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Clears what the row before stored, so this profile starts from the defaults.
        engine::PlayerPrefs::DeleteAll();
        DoNotDestroyData* p = StartProfile();
        p->SetGender(c.gender);
        // Taken after SetGender, so that only the setter under test can account for a difference.
        const std::string before = p->*c.untouched;
        (p->*c.setter)("x");
        EXPECT_EQ(p->*c.changed, "x");
        EXPECT_EQ(p->*c.untouched, before);
        EXPECT_EQ(engine::PlayerPrefs::GetString(c.key), "x");
        // The keys are written out before the world goes, so that the second profile can find
        // them.
        ASSERT_TRUE(engine::PlayerPrefs::Save());

        engine::World::Reset(); // a restart: the profile reads the stored keys
        DoNotDestroyData* again = StartProfile();
        EXPECT_EQ(again->Gender, c.gender);
        // The male hair colour is stored but not read back at start (nothing uses it).
        EXPECT_EQ(again->*c.changed, c.changed == &DoNotDestroyData::HairColor ? "" : "x");
        EXPECT_EQ(again->*c.untouched, before);
    }
}

TEST_F(ProfileTest, PlainSettersStoreUnderTheirKeys) {
    DoNotDestroyData* p = StartProfile();
    p->SetNameTag("Ann");
    p->SetCompanyNameTag("Acme");
    p->SetUserEmail("ann@example.org");
    p->SetShirtColor("Shirt_Red");
    // Eye colour does not depend on gender: even with the default gender 0 it goes to the female
    // key.
    p->SetEyeColor("green_eye");
    EXPECT_EQ(engine::PlayerPrefs::GetString("NameTagPrefKey"), "Ann");
    EXPECT_EQ(engine::PlayerPrefs::GetString("CompanyNameTagPrefKey"), "Acme");
    EXPECT_EQ(engine::PlayerPrefs::GetString("UserEmailPrefKey"), "ann@example.org");
    EXPECT_EQ(engine::PlayerPrefs::GetString("ShirtColorPrefKey"), "Shirt_Red");
    EXPECT_EQ(engine::PlayerPrefs::GetString("FemaleEyeColorPrefKey"), "green_eye");
    p->CompanyID = "ZEFA"; // not stored
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("CompanyID"));
}

TEST_F(ProfileTest, DefaultUserIsNineUntilASignInSavesAnother) {
    DoNotDestroyData* p = StartProfile();
    EXPECT_EQ(DoNotDestroyData::GetAllUsers(), nullptr);
    // Repeated calls hand out the same guest object. The guest does not enter the list of all
    // users, which stays null until a real user is saved; saving null changes neither.
    auto guest = p->GetCurrentUserInfo();
    EXPECT_EQ(guest->UserID, 9);
    EXPECT_TRUE(guest->FullName.empty());
    EXPECT_EQ(p->GetCurrentUserInfo(), guest);
    p->SaveUserInfo(nullptr);
    EXPECT_EQ(p->GetCurrentUserInfo(), guest);
    EXPECT_EQ(DoNotDestroyData::GetAllUsers(), nullptr);

    auto signedIn = std::make_shared<UserInfo>();
    signedIn->UserID = 42;
    p->SaveUserInfo(signedIn);
    EXPECT_EQ(p->GetCurrentUserInfo()->UserID, 42);
    ASSERT_NE(DoNotDestroyData::GetAllUsers(), nullptr);
    EXPECT_EQ(DoNotDestroyData::GetAllUsers()->size(), 1u);
}

TEST_F(ProfileTest, ExecutiveKeysAndForwardsWithoutController) {
    auto& input = engine::ScriptedInput::Install();
    DoNotDestroyData* p = StartProfile();
    // The key is set before the frame so that the frame can pick it up. Left Control satisfies the
    // first check but not the second.
    input.SetKey(engine::KeyCode::LeftControl, true);
    engine::Application::RunFrame(0.02f);
    EXPECT_TRUE(p->IsExecutiveKeyDown());
    EXPECT_FALSE(p->IsExecutiveKeyDown2());
    p->SwitchToLandscape(); // no gIC: nothing
    p->ForceCardboard();
    EXPECT_EQ(engine::FindObjectOfType<GlobalInputController>(), nullptr);
}

// ---- input mode ----

class InputModeTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // These flags are static and outlive the world, so one test's toggle would leak into the
        // next.
        GlobalInputController::forceCardboardMode = false;
        GlobalInputController::startInCardboard = false;
        avatar = engine::GameObject::Create("Avatar")->AddComponent<vqtest::FakeAvatar>();
        // The factory also outlives World::Reset, which lets a test reset the world midway and
        // still get a tracker.
        TrackingServices::SetEngineVRTrackerFactory([] { return std::make_shared<vqtest::FakeTracker>(); });
    }
    void TearDown() override {
        TrackingServices::SetEngineVRTrackerFactory(nullptr);
        WorldTest::TearDown();
    }
    // Brings up a controller with the named device already loaded; an empty name loads none. The
    // device has to be there first because the controller chooses its mode as it starts. The two
    // frames after that let the start and a device change take effect.
    GlobalInputController* StartWithDevice(const std::string& device) {
        if (!device.empty()) engine::XRSettings::LoadDeviceByName(device);
        engine::Application::RunFrame(0.02f); // the device shows next frame
        auto* gic = engine::GameObject::Create("Input")->AddComponent<GlobalInputController>();
        engine::Application::RunFrame(0.02f);
        engine::Application::RunFrame(0.02f);
        return gic;
    }
    vqtest::FakeAvatar* avatar = nullptr;
};

TEST_F(InputModeTest, StartDecidesTheModeByTheLoadedDevice) {
    {
        GlobalInputController* gic = StartWithDevice("Oculus");
        EXPECT_EQ(gic->curInputType, GlobalInputController::INPUT_TYPE::PC_INPUT);
        EXPECT_EQ(engine::XRSettings::loadedDeviceName(), "Oculus");
    }
    engine::World::Reset();
    // The reset took the avatar with it, so the old pointer must not be used; a new avatar is made
    // before the controller starts.
    avatar = engine::GameObject::Create("Avatar")->AddComponent<vqtest::FakeAvatar>();
    {
        GlobalInputController* gic = StartWithDevice("");
        EXPECT_EQ(gic->curInputType, GlobalInputController::INPUT_TYPE::MOBILE_LANDSCAPE);
        EXPECT_EQ(engine::XRSettings::loadedDeviceName(), "");
        EXPECT_TRUE(engine::XRSettings::enabled());
    }
    engine::World::Reset();
    avatar = engine::GameObject::Create("Avatar")->AddComponent<vqtest::FakeAvatar>();
    {
        GlobalInputController* gic = StartWithDevice("cardboard");
        EXPECT_EQ(gic->curInputType, GlobalInputController::INPUT_TYPE::MOBILE_VR);
        EXPECT_TRUE(gic->IsCardboardMode()); // the viewer's flag follows the device
        EXPECT_EQ(avatar->control.trackerSwaps, 1);
        EXPECT_NE(avatar->control.tracker, nullptr);
    }
}

TEST_F(InputModeTest, ToggleForceCardboardFlipsByTheLoadedDevice) {
    GlobalInputController* gic = StartWithDevice("cardboard");
    // False flips by what is loaded: cardboard goes to landscape with no device, and the next call
    // goes back. A device change shows only on a later frame, hence the frames after each call.
    gic->ToggleForceCardboard(false);
    engine::Application::RunFrames(2, 0.02f);
    EXPECT_EQ(gic->curInputType, GlobalInputController::INPUT_TYPE::MOBILE_LANDSCAPE);
    EXPECT_EQ(engine::XRSettings::loadedDeviceName(), "");
    gic->ToggleForceCardboard(false);
    engine::Application::RunFrames(2, 0.02f);
    EXPECT_EQ(gic->curInputType, GlobalInputController::INPUT_TYPE::MOBILE_VR);
    EXPECT_EQ(engine::XRSettings::loadedDeviceName(), "cardboard");
    // True does not flip: the mode is already VR and stays so, and the static force flag is on.
    gic->ToggleForceCardboard(true);
    EXPECT_EQ(gic->curInputType, GlobalInputController::INPUT_TYPE::MOBILE_VR);
    EXPECT_TRUE(GlobalInputController::ForceCardboardMode());
}

TEST_F(InputModeTest, CardboardWithoutATrackingLibraryKeepsTheAvatarsTracker) {
    GlobalInputController* gic = StartWithDevice("Oculus");
    auto kept = std::make_shared<vqtest::FakeTracker>();
    // The tracker is placed after the start, and the factory is removed before the switch. With
    // nothing to build a new tracker, the mode still changes while the avatar keeps this very
    // object.
    avatar->control.tracker = kept;
    TrackingServices::SetEngineVRTrackerFactory(nullptr);
    gic->SwitchToCardboard();
    EXPECT_EQ(gic->curInputType, GlobalInputController::INPUT_TYPE::MOBILE_VR);
    EXPECT_EQ(avatar->control.tracker, kept);
    EXPECT_EQ(avatar->control.trackerSwaps, 0);
}

TEST_F(InputModeTest, ToggleCardboardOnStartTwiceRestoresFlagsAndWhite) {
    GlobalInputController* gic = StartWithDevice("Oculus");
    auto* image = engine::GameObject::Create("Img")->AddComponent<engine::Image>();
    gic->cardboardIMG = image;
    // One call sets both flags and paints the image green; the second clears both and paints it
    // white.
    gic->ToggleCardboardOnStart();
    EXPECT_TRUE(GlobalInputController::startInCardboard);
    EXPECT_TRUE(GlobalInputController::forceCardboardMode);
    EXPECT_EQ(image->color, engine::Color::green);
    gic->ToggleCardboardOnStart();
    EXPECT_FALSE(GlobalInputController::startInCardboard);
    EXPECT_FALSE(GlobalInputController::forceCardboardMode);
    EXPECT_EQ(image->color, engine::Color::white);
}

TEST_F(InputModeTest, EscapeQuitsInEveryMode) {
    for (const char* device : {"Oculus", "", "cardboard"}) {
        SCOPED_TRACE(device);
        // Clears the quit state left by the previous round; the scripted input is then installed
        // for the new world. The avatar member is stale from here on and is not used.
        engine::World::Reset();
        auto& input = engine::ScriptedInput::Install();
        StartWithDevice(device);
        EXPECT_FALSE(engine::Application::isQuitting());
        input.Tap(engine::KeyCode::Escape);
        engine::Application::RunFrame(0.02f);
        EXPECT_TRUE(engine::Application::isQuitting());
    }
}

// ---- sound library ----

class AudioLibraryTest : public vqtest::WorldTest {
protected:
    // At 100 samples a second, 0.1 s gives a clip of 10 samples. playOnAwake is off so that the
    // source does not start by itself.
    engine::AudioSource* Song(float seconds) {
        auto* source = engine::GameObject::Create("Song")->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->clip = engine::AudioClip::Create("song", static_cast<int>(seconds * 100), 1, 100);
        return source;
    }
};

TEST_F(AudioLibraryTest, LoungeSongsTakeTurns) {
    auto* library = engine::GameObject::Create("Audio")->AddComponent<AudioLibrary>();
    engine::AudioSource* first = Song(0.1f);
    engine::AudioSource* second = Song(0.1f);
    library->loungeSong1 = first;
    library->loungeSong2 = second;
    engine::Application::RunFrame(0.02f);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
    EXPECT_FLOAT_EQ(first->volume(), 0.5f);
    // The song lasts about 5 frames of 0.02 s; the limit of 20 keeps the test from hanging if it
    // never ends.
    for (int i = 0; i < 20 && first->isPlaying(); ++i) engine::Application::RunFrame(0.02f);
    ASSERT_FALSE(first->isPlaying());
    // The hand-over is allowed one more frame after the first song has ended.
    engine::Application::RunFrame(0.02f);
    EXPECT_TRUE(second->isPlaying());
}

TEST_F(AudioLibraryTest, PlayOnlyChangesVolumeWhilePlayingAndStopNeedsPlaying) {
    auto* library = engine::GameObject::Create("Audio")->AddComponent<AudioLibrary>();
    library->isSong1 = false;
    engine::AudioSource* sound = Song(10);
    // The sign is dropped, so -0.3 plays at 0.3.
    library->Play(sound, -0.3f);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_FLOAT_EQ(sound->volume(), 0.3f);
    // Moves the sound off its beginning; at time 0 a restart could not be told from playing on.
    engine::Application::RunFrame(0.5f);
    const float at = sound->time();
    library->Play(sound, 0.8f);
    EXPECT_FLOAT_EQ(sound->time(), at); // not restarted
    EXPECT_FLOAT_EQ(sound->volume(), 0.8f);
    library->Stop(sound);
    EXPECT_FALSE(sound->isPlaying());
    library->Stop(sound);
    library->Play(nullptr, 1);
}

// ---- development tools ----

TEST_F(InputModeTest, DebuggerScriptStartsThenStopsWhenAAndBAreHeldTogether) {
    auto& input = engine::ScriptedInput::Install();
    engine::GameObject::Create("Debugger")->AddComponent<DebuggerScript>();
    engine::Application::RunFrame(0.02f);
    // Drops whatever the starting frame recorded, so index 0 is the first call made with the
    // buttons down.
    avatar->movement.calls.clear();
    input.SetKey(engine::JoystickButton(1, 0), true); // "A"
    input.SetKey(engine::JoystickButton(1, 1), true); // "B"
    engine::Application::RunFrame(0.02f);
    // Both buttons act in the same frame, walk first and stop right after it. Further calls are
    // not ruled out, so the count is a minimum.
    ASSERT_GE(avatar->movement.calls.size(), 2u);
    EXPECT_EQ(avatar->movement.calls[0], "WalkForward 1.000000");
    EXPECT_EQ(avatar->movement.calls[1], "StopWalking");
}

TEST_F(InputModeTest, ForceInEditorPaintsTheFirst65) {
    auto* painter = engine::GameObject::Create("Painter")->AddComponent<ForceInEditor>();
    std::vector<engine::Image*> images;
    for (int i = 0; i < 70; ++i) {
        auto* image = engine::GameObject::Create("I" + std::to_string(i))->AddComponent<engine::Image>();
        images.push_back(image);
        painter->objs.emplace_back(image->gameObject());
    }
    engine::Application::RunFrame(0.02f);
    // There are five more images than the painter colours: index 64 is the last painted one, and
    // 65 to 69 stay white.
    EXPECT_EQ(painter->colors.size(), 65u);
    EXPECT_EQ(images[1]->color, engine::Color(engine::Color32(51, 51, 51, 0)));
    EXPECT_EQ(images[64]->color, engine::Color(engine::Color32(173, 216, 230, 0)));
    for (int i = 65; i < 70; ++i) EXPECT_EQ(images[i]->color, engine::Color::white);
}

TEST_F(InputModeTest, HitLogsByName) {
    auto* hit = engine::GameObject::Create("Hit")->AddComponent<Hit>();
    engine::LogCapture log;
    // The method is found by its name as text, so renaming it breaks this call without a compile
    // error.
    EXPECT_TRUE(hit->gameObject()->SendMessage("HitMe"));
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "AU!"));
}

} // namespace
