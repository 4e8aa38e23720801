/*
 * Drives the quality dropdowns, the bundle cache, a typing label, the field operator panel and a
 * menu's starting state in a live test world, then reads engine settings or object state to see
 * the effect. QualityPanelsTest builds the managers and hands its tests the quality manager; the
 * other fixtures extend it, so its set-up has to run before theirs. Game time is stepped by
 * running frames of fixed length, and a test that waits has to run them itself. The anti-aliasing
 * and texture settings are reached through static calls, which is why tear-down writes them back.
 */
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "core/DefaultMenuState.h"
#include "core/FieldOperatorInfo.h"
#include "core/GameStateManager.h"
#include "core/IxoSceneManager.h"
#include "core/MainScene.h"
#include "core/QualitySettingsManager.h"
#include "core/TimeLapseText.h"
#include "core/services/PlanningVenueServices.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screen.h"
#include "support/LocalHttpServer.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

class QualityPanelsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The managers are built into the scene that the base set-up left active, so
        // WorldTest::SetUp has to come first. One frame runs before the singleton is read.
        MainScene::BuildManagers(*engine::SceneManager::GetActiveScene());
        Frame();
        quality = IxoSceneManager::Instance()->qualitySettingsManager.get();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests dereference
        // quality without checking it.
        ASSERT_NE(quality, nullptr);
    }
    void TearDown() override {
        // Static settings could carry over into the next test: the lowest-and-user test, for one,
        // ends with 8 samples and a texture limit of 2.
        engine::QualitySettings::SetAntiAliasing(0);
        engine::QualitySettings::SetMasterTextureLimit(0);
        WorldTest::TearDown();
    }
    // Each frame advances game time by 0.02 s, so 50 frames make one second.
    static void Frame(int count = 1) { engine::Application::RunFrames(count, 0.02f); }
    // Borrowed from the smart pointer in IxoSceneManager; tests must not delete it.
    QualitySettingsManager* quality = nullptr;
};

struct AntiAliasCase {
    int entry, samples;
};
class AntiAliasing : public QualityPanelsTest, public ::testing::WithParamInterface<AntiAliasCase> {};

TEST_P(AntiAliasing, TheDropdownEntryGivesItsSampleCount) {
    // The value is set on the dropdown, not on the manager, so the check passes only if the change
    // travels from the widget to the engine setting.
    quality->antiAliasingDropDown->SetValue(GetParam().entry);
    EXPECT_EQ(engine::QualitySettings::antiAliasing(), GetParam().samples);
}

// Entry n stands for 2 to the power n samples: entry 3 gives 8.
INSTANTIATE_TEST_SUITE_P(Entries, AntiAliasing,
                         ::testing::Values(AntiAliasCase{1, 2}, AntiAliasCase{2, 4}, AntiAliasCase{3, 8}));

TEST_F(QualityPanelsTest, LowestAndUserSettingsGoThroughTheDropdowns) {
    quality->SetLowestQualitySettings();
    EXPECT_EQ(engine::QualitySettings::masterTextureLimit(), 3);
    EXPECT_EQ(engine::QualitySettings::antiAliasing(), 0);
    quality->SetUserSpecifiedSettings();
    // Entry 3 itself means 8 samples, so after clamping the engine still ends up with the 8 that
    // was asked for.
    EXPECT_EQ(quality->antiAliasingDropDown->value(), 3); // 8 is held at the last entry
    EXPECT_EQ(engine::QualitySettings::antiAliasing(), 8);
    EXPECT_EQ(engine::QualitySettings::masterTextureLimit(), 0);
    // The argument becomes the limit unchanged, with no reversal: 2 stays 2. The lowest preset's
    // limit is 3, so larger numbers mean lower quality.
    quality->SetTextureQuality(2);
    EXPECT_EQ(engine::QualitySettings::masterTextureLimit(), 2);
}

TEST_F(QualityPanelsTest, DeletePCCacheMakesTheNextBundleRequestFetchAgain) {
    engine::GameObject* cube = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    auto bytes = engine::WriteBundle(*cube);
    ASSERT_TRUE(bytes.has_value());
    const std::string body(bytes->begin(), bytes->end());
    // The handler counts on a server thread while the test reads here, hence the atomic. It and
    // body are declared before the server, so they are destroyed after it and the handler's
    // references stay valid.
    std::atomic<int> fetches{0};
    LocalHttpServer server;
    server.http().Get("/crate.engine3d", [&](const httplib::Request&, httplib::Response& res) {
        ++fetches;
        res.set_header("Connection", "close"); // no idle connection holds the server at its stop
        res.set_content(body, "application/octet-stream");
    });
    ASSERT_TRUE(server.Start());
    auto load = [&] {
        auto request = engine::BundleDownloader::Load(server.Url("/crate.engine3d"));
        // The wait is bounded at 2000 rounds of at least 2 ms, about 4 s of real time. A request
        // that never finishes then fails the checks below instead of hanging the run.
        for (int i = 0; i < 2000 && !request->isDone(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // loopback answers
        }
        EXPECT_TRUE(request->isDone());
        EXPECT_NE(request->bundle, nullptr) << request->error;
        // Unloading between calls means that a load without a fetch is owed to the cache and not
        // to a bundle still held from the call before.
        if (request->bundle) request->bundle->Unload(true);
    };
    // The first load reaches the server and the second is met from the cache, so the count stays
    // at 1. Once the cache is deleted, the third load raises it to 2.
    load();
    load();
    EXPECT_EQ(fetches.load(), 1);
    quality->DeletePCCache();
    load();
    EXPECT_EQ(fetches.load(), 2);
}

TEST_F(QualityPanelsTest, TheTypingCycleShowsOneMoreLetterEveryStepThenEmpties) {
    // Letters of several bytes come whole; a stray byte is a letter of its own.
    struct Case {
        std::string text;
        std::vector<std::string> steps; // the first changes of the label
    };
    // The second text has letters of 1, 2, 3 and 4 bytes, so its 10 bytes take four typing steps.
    // In the third, FF can never occur in UTF-8 and C3 lacks its following byte, so each counts as
    // one letter.
    const Case cases[] = {
        {"abc", {"a", "ab", "abc", "", "a"}},
        {"Z\u00e9\u2713\U0001F3D7", {"Z", "Z\u00e9", "Z\u00e9\u2713", "Z\u00e9\u2713\U0001F3D7", "", "Z"}},
        {"a\xFF\xC3", {"a", "a\xFF", "a\xFF\xC3", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::GameObject* object = engine::GameObject::Create("Typing");
        // While the object is inactive its components do not wake, which leaves time to set
        // displayText before typing begins.
        object->SetActive(false);
        auto* label = object->AddComponent<engine::Text>();
        auto* typing = object->AddComponent<TimeLapseText>();
        typing->displayText = c.text;
        object->SetActive(true);
        // Each change of the label and the frame (0.01 s each) it happened in.
        std::vector<std::string> shown;
        std::vector<int> frames;
        std::string last = label->text;
        // Ten frames per expected step plus ten spare: five steps give 60 frames, or 0.6 s.
        for (int frame = 1; frame <= 10 * static_cast<int>(c.steps.size()) + 10; ++frame) {
            engine::Application::RunFrames(1, 0.01f);
            if (label->text == last) continue;
            last = label->text;
            shown.push_back(last);
            frames.push_back(frame);
        }
        ASSERT_GE(shown.size(), c.steps.size());
        // Only the leading changes are compared, because the spare frames may let one more change
        // through.
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + static_cast<long>(c.steps.size())), c.steps);
        // Adding up 0.01f is not exact, so a step may land one frame late; a gap of 10 or 11
        // frames is accepted.
        for (size_t i = 1; i < frames.size(); ++i) { // 0.1 s apart, within a frame
            EXPECT_GE(frames[i] - frames[i - 1], 10) << i;
            EXPECT_LE(frames[i] - frames[i - 1], 11) << i;
        }
        EXPECT_TRUE(typing->isPlaying);
        engine::Object::DestroyImmediate(object);
    }
}

// Test double that counts menu calls. No test passes it to FieldOperatorInfo; it is just added to
// the same object, so that component has to find it through the interface.
struct Menus : engine::Behaviour, IFieldOperatorMenus {
    VQ_TYPE(Menus, engine::Behaviour)
public:
    int flips = 0;
    void SetMenusActive() override { ++flips; }
    static void Register(engine::TypeInfo&) {}
};
VQ_DEFINE_TYPE(Menus)

class FieldOperatorTest : public QualityPanelsTest {
protected:
    void SetUp() override {
        QualityPanelsTest::SetUp();
        chest = engine::GameObject::Create("Chest")->transform();
        // Chest and head differ in height, and the chest has pitch and roll besides yaw, so a
        // panel that simply copied the chest's pose would fail the tests.
        chest->SetPosition({1, 1.3f, 2});
        chest->SetRotation(engine::Quaternion::Euler(20, 90, 10));
        head = engine::GameObject::Create("Head")->transform();
        head->SetPosition({1, 1.7f, 2});
        engine::GameObject* panel = engine::GameObject::Create("FieldOperatorInfo");
        info = panel->AddComponent<FieldOperatorInfo>();
        menus = panel->AddComponent<Menus>();
        info->chestTarget = chest;
        info->headTarget = head;
        info->distanceInFront = 0.5f;
    }
    engine::Transform* chest = nullptr;
    engine::Transform* head = nullptr;
    FieldOperatorInfo* info = nullptr;
    Menus* menus = nullptr;
};

TEST_F(FieldOperatorTest, OutsideTheGameNothingChanges) {
    GameStateManager::Instance()->currentGameState = GameStateManager::GameState::LOADING_WORLD;
    // Asserting that the message found a receiver keeps a wrong method name from passing as
    // "nothing changed".
    ASSERT_TRUE(info->gameObject()->SendMessage("UpdateHUDLocation"));
    EXPECT_EQ(menus->flips, 0);
    EXPECT_EQ(info->transform()->position(), engine::Vector3::zero);
}

TEST_F(FieldOperatorTest, InTheGameThePanelStandsBeforeTheChestAtHeadHeightWithOnlyItsYaw) {
    GameStateManager::Instance()->currentGameState = GameStateManager::GameState::START_GAME;
    info->gameObject()->SendMessage("UpdateHUDLocation");
    EXPECT_EQ(menus->flips, 1);
    // The chest's forward vector is not levelled and stretched back to unit length, so a pitched
    // chest puts the panel less than 0.5 away horizontally.
    const engine::Vector3 forward = engine::Quaternion::Euler(20, 90, 10) * engine::Vector3::forward;
    const engine::Vector3 p = info->transform()->position();
    EXPECT_NEAR(p.x, 1 + forward.x * 0.5f, 1e-4f);
    EXPECT_NEAR(p.z, 2 + forward.z * 0.5f, 1e-4f);
    // Height is the head's 1.7 alone; neither the chest's 1.3 nor the vertical part of forward
    // enters into it.
    EXPECT_NEAR(p.y, 1.7f, 1e-4f);
    const engine::Vector3 angles = info->transform()->localEulerAngles();
    EXPECT_NEAR(angles.x, 0, 1e-3f);
    EXPECT_NEAR(angles.z, 0, 1e-3f);
}

TEST_F(QualityPanelsTest, DefaultMenuStateDecidesWhetherTheMenuStartsShown) {
    for (bool on : {true, false}) {
        engine::GameObject* menu = engine::GameObject::Create("Menu");
        menu->SetActive(false);
        menu->AddComponent<DefaultMenuState>()->isMenuOn = on;
        menu->SetActive(true); // created by the scene: the component wakes here
        // No frame runs between activation and this check, so the component has to apply isMenuOn
        // while waking. For false it switches off the very object being activated.
        EXPECT_EQ(menu->activeSelf(), on);
    }
}

} // namespace
} // namespace vqtest
