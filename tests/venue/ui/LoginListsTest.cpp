// The name lists in a temporary persistent folder, the room list and the login menu.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/DoNotDestroyData.h"
#include "core/GameStateManager.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/io/DataFolders.h"
#include "engine/ui/Graphic.h"
#include "support/WorldTest.h"
#include "venue/ui/ClientLogin.h"
#include "venue/ui/CompanyID.h"
#include "venue/ui/HandButtonUI.h"
#include "venue/ui/HostLogin.h"
#include "venue/ui/TiraloLoginMenuControl.h"
#include "venue/ui/VRTiraloStartMenu.h"

namespace fs = std::filesystem;

namespace {

// Receives the keyboard's "ToggleActive".
class KeyboardProbe : public engine::Behaviour {
    VQ_TYPE(KeyboardProbe, engine::Behaviour)
public:
    KeyboardProbe() : engine::Behaviour(false) {}
    KeyboardProbe(const KeyboardProbe& other) = default;
    void ToggleActive(engine::GameObject*) { ++toggles; }
    int toggles = 0;
    static void Register(engine::TypeInfo& type) { type.Method("ToggleActive", &KeyboardProbe::ToggleActive); }
};
VQ_DEFINE_TYPE(KeyboardProbe)

class LoginListsTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder = fs::temp_directory_path() / ("vq-loginlists-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::DataFolders::SetPersistentDataPath(folder);
        button = engine::GameObject::CreateTemplate("LoginButton");
        button->AddComponent<HandButtonUI>();
        engine::GameObject* label = engine::GameObject::CreateTemplate("Label");
        label->AddComponent<engine::Text>();
        label->transform()->SetParent(button->transform(), false);
        container = engine::GameObject::Create("Container");
        keyboard = engine::GameObject::Create("Keyboard")->AddComponent<KeyboardProbe>();
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::DataFolders::SetPersistentDataPath({});
        fs::remove_all(folder);
    }
    template <class T>
    T* MakeList() {
        engine::GameObject* go = engine::GameObject::Create("List");
        go->SetActive(false);
        T* list = go->AddComponent<T>();
        list->loginButtonPrefab = button;
        list->loginButtonContainer = container;
        list->toggleKeyboard = keyboard->gameObject();
        return list;
    }
    template <class T>
    T* Wake(T* list) {
        list->gameObject()->SetActive(true);
        return list;
    }
    // Names of the container's children, in order.
    std::vector<std::string> Buttons() const {
        std::vector<std::string> names;
        for (int i = 0; i < container->transform()->childCount(); ++i)
            names.push_back(container->transform()->GetChild(i)->gameObject()->name);
        return names;
    }
    std::string Stored(const char* file) const { return engine::DataFolders::ReadAllText(folder / file).value_or("?"); }

    fs::path folder;
    engine::GameObject* button = nullptr;
    engine::GameObject* container = nullptr;
    KeyboardProbe* keyboard = nullptr;
};

TEST_F(LoginListsTest, CompanyListKeepsOnlyTheNewestName) {
    auto* confirm = engine::GameObject::Create("Confirm")->AddComponent<HandButtonUI>();
    auto* list = MakeList<CompanyID>();
    list->confirmIDHandButton = confirm;
    Wake(list);
    EXPECT_TRUE(fs::exists(folder / "CompanyAccounts.json"));
    EXPECT_TRUE(Buttons().empty());
    list->AddAccountName("North");
    list->AddAccountName("South");
    list->AddAccountName("");
    EXPECT_EQ(Stored("CompanyAccounts.json"), R"({"accounts":["South"]})");
    EXPECT_EQ(Buttons(), std::vector<std::string>{"South"});
    auto* label = container->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(label->GetText(), "South");
    EXPECT_EQ(confirm->stringValue, "South");
    EXPECT_EQ(keyboard->toggles, 2);
}

TEST_F(LoginListsTest, HostListKeepsRepeatsAndEmptyNamesButMakesNoEmptyButton) {
    auto* list = Wake(MakeList<HostLogin>());
    for (const char* name : {"North", "South", "North", ""}) list->AddAccountName(name);
    EXPECT_EQ(Stored("LoginAccounts.json"), R"({"accounts":["North","South","North",""]})");
    // Built from the last name to the first; none for the empty one.
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"North", "South", "North"}));
    EXPECT_EQ(container->transform()->GetChild(1)->gameObject()->GetComponent<HandButtonUI>()->stringValue, "South");
    EXPECT_EQ(keyboard->toggles, 4);
    // A new run builds the same buttons from the file.
    engine::Object::DestroyImmediate(list->gameObject());
    list = Wake(MakeList<HostLogin>());
    EXPECT_EQ(Buttons().size(), 6u); // the old ones are not removed first
    EXPECT_EQ(list->loginAccounts.size(), 4u);
}

TEST_F(LoginListsTest, UnreadableOrEmptyFilesGiveNoButtons) {
    struct Case {
        const char* text;
        bool logged;
    };
    for (Case c : {Case{"", false}, {"{\"accounts\":", true}, {"[1,2]", true}, {"{}", false}}) {
        engine::DataFolders::WriteAllTextAtomic(folder / "LoginAccounts.json", c.text);
        engine::LogCapture log;
        auto* list = Wake(MakeList<HostLogin>());
        EXPECT_TRUE(Buttons().empty()) << c.text;
        EXPECT_EQ(log.Contains("LoginAccounts.json"), c.logged) << c.text;
        engine::Object::DestroyImmediate(list->gameObject());
    }
}

TEST_F(LoginListsTest, HostNameSelectedBecomesTheProfileRoom) {
    auto* profile = engine::GameObject::Create("Profile")->AddComponent<DoNotDestroyData>();
    auto* list = Wake(MakeList<HostLogin>());
    list->AccountNameSelected("North");
    EXPECT_EQ(profile->RoomName, "North");
}

TEST_F(LoginListsTest, RoomListIsRebuiltEveryFiveSeconds) {
    auto* state = engine::GameObject::Create("GameState")->AddComponent<GameStateManager>();
    engine::Application::RunFrame(0.02f);
    auto* rooms = engine::GameObject::Create("Rooms")->AddComponent<ClientLogin>();
    rooms->loginButtonPrefab = button;
    rooms->loginButtonContainer = container;
    EXPECT_TRUE(Buttons().empty());
    state->roomList.push_back({"Hall A"});
    for (int i = 0; i < 110; ++i) engine::Application::RunFrame(0.02f); // 2.2 s
    ASSERT_EQ(Buttons(), std::vector<std::string>{"Hall A"});
    EXPECT_EQ(container->transform()->GetChild(0)->gameObject()->GetComponent<HandButtonUI>()->stringValue, "Hall A");
    state->roomList.push_back({"Hall B"});
    for (int i = 0; i < 200; ++i) engine::Application::RunFrame(0.02f); // 4 s more: not yet
    EXPECT_EQ(Buttons().size(), 1u);
    for (int i = 0; i < 60; ++i) engine::Application::RunFrame(0.02f);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Hall A", "Hall B"}));
}

class LoginMenuTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        menu = engine::GameObject::Create("Menu")->AddComponent<TiraloLoginMenuControl>();
        menu->CredentialsMenuPanel = engine::GameObject::Create("Credentials");
        menu->AvatarMenuPanel = engine::GameObject::Create("Avatar");
        menu->EnterSimMenuPanel = engine::GameObject::Create("Enter");
        engine::Application::RunFrame(0.02f);
    }
    // 'C', 'A' or 'E': the one panel shown.
    char Shown() const {
        std::string shown;
        if (menu->CredentialsMenuPanel->activeSelf()) shown += 'C';
        if (menu->AvatarMenuPanel->activeSelf()) shown += 'A';
        if (menu->EnterSimMenuPanel->activeSelf()) shown += 'E';
        return shown.size() == 1 ? shown[0] : '?';
    }
    TiraloLoginMenuControl* menu = nullptr;
};

TEST_F(LoginMenuTest, NextAndBackWrap) {
    using S = TiraloLoginMenuControl::MENU_STATE;
    EXPECT_EQ(Shown(), 'C');
    struct Step {
        char press;
        S state;
        char shown;
    };
    for (Step s : {Step{'N', S::AVATAR_OPTIONS, 'A'},
                   {'B', S::END, 'C'},
                   {'N', S::CREDENTIALS, 'C'},
                   {'N', S::AVATAR_OPTIONS, 'A'},
                   {'N', S::ENTER_SIM, 'E'},
                   {'N', S::CREDENTIALS, 'C'},
                   {'B', S::END, 'C'},
                   {'B', S::ENTER_SIM, 'E'},
                   {'B', S::AVATAR_OPTIONS, 'A'}}) {
        s.press == 'N' ? menu->NextStepButtonPress() : menu->BackStepButtonPress();
        EXPECT_EQ(menu->m_curMenuState, s.state);
        EXPECT_EQ(Shown(), s.shown);
    }
}

TEST_F(LoginMenuTest, EnterStepLoadsTheVenueSceneAlone) {
    bool loaded = false;
    engine::SceneManager::RegisterScene("VRTiralo", [&](engine::Scene&) { loaded = true; });
    auto* start = engine::GameObject::Create("Start")->AddComponent<VRTiraloStartMenu>();
    EXPECT_EQ(start->sceneToLoad, "VRTiralo");
    ASSERT_TRUE(start->gameObject()->SendMessage("LoadVRTiralo"));
    engine::Application::RunFrame(0.02f);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "VRTiralo");
}

} // namespace
