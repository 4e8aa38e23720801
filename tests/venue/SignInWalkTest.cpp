// The login menu template walked by the sign-in stand-in with the scripted
// mouse and keyboard, against the bundled sample site served on loopback.
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

#include "apps/session/SampleSite.h"
#include "apps/session/SignInStandIn.h"
#include "core/DoNotDestroyData.h"
#include "core/UserInfo.h"
#include "core/support/Frames.h"
#include "core/web/WebCallsUtil.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataFolders.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "multiplayer/local_avatar/AvatarOptionsHandler.h"
#include "support/WorldTest.h"
#include "venue/CredentialsChecker.h"
#include "venue/VenueLibrary.h"
#include "venue/ui/TiraloLoginMenuControl.h"
#include "venue/ui/VenueUiLibrary.h"

namespace fs = std::filesystem;

namespace {

// Parse gives an empty result when it refuses the text. "a:b:7" is split into "a:b" and "7"; the
// refused texts lack the colon, the e-mail, the code, or everything.
TEST(SignInStandInParse, SplitsAtTheLastColonAndNeedsBothParts) {
    EXPECT_TRUE(SignInStandIn::Parse("jane@example.org:421"));
    EXPECT_TRUE(SignInStandIn::Parse("a:b:7")); // the e-mail part keeps its colon
    for (const char* bad : {"jane@example.org", ":421", "jane@example.org:", ""})
        EXPECT_FALSE(SignInStandIn::Parse(bad)) << bad;
}

// Loads a start scene holding the profile and the login menu, then lets a scripted person work the
// menu frame by frame. The venue behind it is replaced by a scene that only counts how often it is
// entered.
class SignInWalkTest : public vqtest::WorldTest {
protected:
    // Order matters: the data folder is set before the profile is created, the libraries are
    // installed before the menu template is loaded, and both scenes are registered before
    // LoadScene asks for one by name.
    void SetUp() override {
        WorldTest::SetUp();
        folder = fs::temp_directory_path() / ("vq-signin-walk-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        engine::DataFolders::SetPersistentDataPath(folder);
        VenueLibrary::Install();
        VenueUiLibrary::Install();
        ASSERT_TRUE(site.Start());
        // The callback writes to this fixture, so it must not run after the fixture is gone.
        engine::SceneManager::RegisterScene("VRTiralo", [this](engine::Scene&) { ++entered; });
        engine::SceneManager::RegisterScene("Start", [](engine::Scene&) {
            engine::GameObject::Create("DoNotDestroyData")->AddComponent<DoNotDestroyData>();
            engine::GameObject* menu = engine::Object::Instantiate(engine::Resources::LoadTemplate("LoginMenu"));
            // The paths used by the tests begin with this name, so it is set here whatever name
            // Instantiate gave the copy.
            menu->name = "LoginMenu";
        });
        engine::SceneManager::LoadScene("Start");
        engine::Application::RunFrame(0.02f);
    }
    void TearDown() override {
        WorldTest::TearDown();
        WebCallsUtil::SetWebApiBase("");
        engine::DataFolders::SetPersistentDataPath({});
        fs::remove_all(folder);
    }
    // Frames until the stand-in has finished (loopback replies take real time).
    bool Walk(const std::string& typed) {
        // Walk gives false for text that Parse refuses and for a person who does not finish in
        // time. A refused sign-in also finishes, so true does not mean the venue was entered.
        person = SignInStandIn::Parse(typed);
        if (!person) return false;
        person->Begin();
        // The person is moved on from inside the condition, one step each time it is checked.
        return vqtest::RunFramesUntil([&] {
            person->Frame();
            return person->finished();
        });
    }
    // Tests take null to mean hidden as well as missing: the credentials panel is expected to be
    // null once the menu has moved past it.
    engine::GameObject* Shown(const char* path) { return engine::GameObject::Find(path); }

    fs::path folder;
    SampleSite site;
    // Held by the fixture because the person keeps its progress between frames; empty until a test
    // parses a text.
    std::optional<SignInStandIn> person;
    int entered = 0;
};

TEST_F(SignInWalkTest, AnAcceptedAttendeeGoesOnToTheEnterStepAndEntersTheVenue) {
    engine::LogCapture log;
    ASSERT_TRUE(Walk("Jane@Example.org:00421"));
    // The person is done after pressing Enter, but the scene may change later, so the entry is
    // awaited separately.
    ASSERT_TRUE(vqtest::RunFramesUntil([&] { return entered == 1; }));
    EXPECT_TRUE(log.Contains("Verifying User Credentials"));
    EXPECT_TRUE(log.Contains("Saving User Credentials"));
    EXPECT_TRUE(log.Contains("Attendee 57 signed in"));
    EXPECT_TRUE(log.Contains("Sign-in stand-in: pressed Enter"));
    // The true argument widens the search to inactive objects, so the profile is found whether or
    // not it is active after the scene change.
    DoNotDestroyData* profile = engine::FindObjectOfType<DoNotDestroyData>(true);
    ASSERT_TRUE(profile && profile->GetCurrentUserInfo());
    EXPECT_EQ(profile->GetCurrentUserInfo()->FullName, "Jane Roe");
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "VRTiralo");
    EXPECT_EQ(engine::GameObject::Find("LoginMenu"), nullptr); // replaced by the venue
    // Searching for "xample" without its first letter catches both the typed "Example" and a
    // lower-case form.
    for (const auto& text : log.Texts()) {
        EXPECT_EQ(text.find("421"), std::string::npos) << text;
        EXPECT_EQ(text.find("xample"), std::string::npos) << text;
    }
}

TEST_F(SignInWalkTest, TheFieldsAreFilledBeforeTheMenuMovesOn) {
    // The person is driven here directly instead of through Walk, which would run on to the end
    // and past the moment to be checked.
    person = SignInStandIn::Parse("jane@example.org:421");
    person->Begin();
    ASSERT_TRUE(vqtest::RunFramesUntil([&] {
        person->Frame();
        return Shown("LoginMenu/MainPanel/CredentialsPanel/NextArrow") != nullptr;
    }));
    auto* checker = engine::FindObjectOfType<CredentialsChecker>();
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->nameInputField->text(), "Jane Roe");
    EXPECT_EQ(checker->companyInputField->text(), "ZEFA");
    EXPECT_EQ(checker->emailInputField->text(), "jane@example.org"); // typed into the copy's own field
    EXPECT_TRUE(Shown("LoginMenu/MainPanel/CredentialsPanel/EmailInput/EmailCheck"));
    // The same person carries on from where the first wait stopped, so the panel change seen here
    // follows from the filled fields.
    ASSERT_TRUE(vqtest::RunFramesUntil([&] {
        person->Frame();
        return Shown("LoginMenu/MainPanel/AvatarPanel") != nullptr;
    }));
    EXPECT_EQ(Shown("LoginMenu/MainPanel/CredentialsPanel"), nullptr);
}

TEST_F(SignInWalkTest, TheAvatarStepIsTheOptionsScreenAndItsBodyButtonsDressTheProfile) {
    person = SignInStandIn::Parse("jane@example.org:421");
    person->Begin();
    ASSERT_TRUE(vqtest::RunFramesUntil([&] {
        person->Frame();
        return Shown("LoginMenu/MainPanel/AvatarPanel") != nullptr;
    }));
    engine::GameObject* panel = Shown("LoginMenu/MainPanel/AvatarPanel");
    ASSERT_NE(panel->GetComponent<AvatarOptionsHandler>(), nullptr);
    auto* profile = engine::FindObjectOfType<DoNotDestroyData>();
    ASSERT_NE(profile, nullptr);
    // Presses the button component directly, without the scripted mouse, and runs a frame so that
    // the effects are in place before the checks. The name is looked up below the avatar panel,
    // and a misspelt one would crash here, not fail.
    auto press = [&](const char* button) {
        panel->transform()->Find(button)->gameObject()->GetComponent<engine::Button>()->Press();
        engine::Application::RunFrame(0.02f);
    };
    press("FemaleButton");
    // The female body is 1 and the male 0. Reading the stored value with a default of -1 tells a
    // missing entry from a stored 0.
    EXPECT_EQ(profile->Gender, 1);
    // The body's defaults are stored for the next start, under the names the others' catalogue knows.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(profile->GenderPrefKey, -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(profile->FemaleHairStylePrefKey), "braid_black");
    EXPECT_EQ(engine::PlayerPrefs::GetString(profile->FemaleOutfitPrefKey), "blouseskirt_pattern_greytan");
    // Pressing the other button must switch an already dressed profile back, including the outfit
    // stored for the male body.
    press("MaleButton");
    EXPECT_EQ(profile->Gender, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString(profile->ShirtColorPrefKey), "Shirt_Striped_Blue");
}

TEST_F(SignInWalkTest, AWrongCodeShowsTheMarksAndStaysAtTheMenu) {
    engine::LogCapture log;
    // The code is one off the 421 that the sample site knows for this e-mail. Walk still gives
    // true, because the person finishes when refused.
    ASSERT_TRUE(Walk("jane@example.org:422"));
    EXPECT_TRUE(Shown("LoginMenu/MainPanel/CredentialsPanel/EmailInput/EmailX"));
    EXPECT_TRUE(Shown("LoginMenu/MainPanel/CredentialsPanel/CodeInput/KeyX"));
    EXPECT_TRUE(log.Contains("Sign-in stand-in: the credentials were refused; staying at the menu"));
    // Thirty frames of 0.02 seconds give a late scene change 0.6 seconds to show itself before the
    // count is checked.
    for (int i = 0; i < 30; ++i) engine::Application::RunFrame(0.02f);
    EXPECT_EQ(entered, 0);
    EXPECT_TRUE(Shown("LoginMenu/MainPanel/CredentialsPanel"));
}

} // namespace
