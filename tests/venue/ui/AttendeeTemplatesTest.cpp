// The shipped data templates of the phone HUD and the login menu: every
// reference set on the copy, and controls clicked through the event system.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/GlobalInputController.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/io/SceneFile.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTestSupport.h"
#include "venue/CredentialsChecker.h"
#include "venue/ui/IxoButtonMessenger.h"
#include "venue/ui/MobileHUD.h"
#include "venue/ui/MobileJoystick.h"
#include "venue/ui/TiraloLoginMenuControl.h"
#include "venue/ui/VenueUiLibrary.h"

namespace {

// Instantiates shipped templates and works them as a user would. Place makes the copy, ClickOn
// drives it through the pointer, and LooseReferences checks that its fields were remapped to the
// copy.
class AttendeeTemplatesTest : public vqtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        VenueUiLibrary::Install();
    }
    engine::GameObject* Place(const char* name) {
        engine::GameObject* original = engine::Resources::LoadTemplate(name);
        // A missing template gives null, which the caller has to assert on before using the copy.
        if (!original) return nullptr;
        engine::GameObject* made = engine::Object::Instantiate(original);
        // The HUD's messengers address their target by object name, so the copy must carry the
        // template's name.
        made->name = name;
        Frame();
        return made;
    }
    void ClickOn(engine::GameObject* go) {
        engine::Vector3 corners[4];
        go->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 are diagonal opposites, so their mean is the centre: (100, 50) and (300,
        // 110) give (200, 80). World x and y are used directly as the pointer position, which
        // needs a canvas whose world units are screen pixels.
        PointAt({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        Click();
    }
    // Names of the copy's reference fields that are empty or point outside it.
    static std::vector<std::string> LooseReferences(engine::Component& c, engine::GameObject* root) {
        std::vector<std::string> loose;
        for (const engine::FieldInfo& f : c.GetType().fields()) {
            // Only single object references are examined; fields of other kinds are passed over.
            if (f.kind != engine::ValueKind::Object) continue;
            auto* o = std::get<engine::Ref<engine::Object>>(f.get(c)).get();
            engine::GameObject* go = dynamic_cast<engine::GameObject*>(o);
            if (auto* comp = dynamic_cast<engine::Component*>(o)) go = comp->gameObject();
            bool inside = false;
            // Climbs from the referenced object to the top of its tree, and the root itself counts
            // as inside. An empty reference, or an object that is neither a game object nor a
            // component, has no transform to climb from and is reported as loose.
            for (engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
                inside = inside || t->gameObject() == root;
            if (!inside) loose.push_back(f.name);
        }
        return loose;
    }
};

TEST_F(AttendeeTemplatesTest, ThePhoneHudCopyIsWiredToItselfAndItsButtonsNameTheirOperations) {
    engine::GameObject* root = Place(IMobileHUD::kObjectName);
    ASSERT_NE(root, nullptr);
    auto* hud = root->GetComponent<MobileHUD>();
    auto* sticks = root->GetComponent<MobileJoystick>();
    ASSERT_TRUE(hud && sticks);
    // The first-person camera and the debug labels belong to the avatar or are optional.
    std::vector<std::string> loose = LooseReferences(*hud, root);
    // Compares the whole list, so a newly added field left unwired fails here, and so does
    // fpcCamera once it becomes wired.
    EXPECT_EQ(loose, std::vector<std::string>{"fpcCamera"});
    EXPECT_EQ(LooseReferences(*sticks, root), std::vector<std::string>{"debugTextOutput"});
    EXPECT_TRUE(hud->LeftJoystick->GetComponent<engine::Joystick>());
    // The true argument includes inactive children, so buttons on hidden panels are checked too.
    for (auto* messenger : root->GetComponentsInChildren<IxoButtonMessenger>(true)) {
        EXPECT_EQ(messenger->targetName, IMobileHUD::kObjectName) << messenger->gameObject()->name;
        // Catches a function name that the HUD does not register, whether or not the test clicks
        // that button.
        EXPECT_TRUE(MobileHUD::StaticType().FindMethod(messenger->functionName)) << messenger->functionName;
    }

    GlobalInputController* input = GlobalInputController::Instance();
    // The starting state is read rather than assumed, since the click is expected to flip it.
    const bool crosshair = input->IsCrosshairOn();
    ClickOn(hud->crosshairIMG->gameObject());
    EXPECT_NE(input->IsCrosshairOn(), crosshair);
    ClickOn(hud->waveIMG->gameObject());
    EXPECT_EQ(hud->activeGestureIMG.get(), hud->waveIMG.get());
    // Switching gestures off must also hide the wave icon clicked just before.
    ClickOn(root->transform()->Find("LeftPanel/GestureToggle")->gameObject());
    EXPECT_FALSE(hud->bGesturesOn);
    EXPECT_FALSE(hud->waveIMG->gameObject()->activeSelf());

    // Passing true hides the controls: the left panel goes inactive and the joystick component is
    // disabled.
    hud->ToggleMobileGUI(true);
    EXPECT_FALSE(hud->LeftPanel->activeSelf());
    EXPECT_FALSE(sticks->enabled());
}

TEST_F(AttendeeTemplatesTest, TheLoginMenuCopyIsWiredToItselfAndNextWalksItsSteps) {
    engine::GameObject* root = Place("LoginMenu");
    ASSERT_NE(root, nullptr);
    auto* checker = root->GetComponentInChildren<CredentialsChecker>(true);
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(LooseReferences(*checker, root).empty());
    auto* menu = root->GetComponent<TiraloLoginMenuControl>();
    EXPECT_TRUE(LooseReferences(*menu, root).empty());
    EXPECT_FALSE(checker->NextArrow->activeSelf()); // until the attendee is accepted
    // Shown by hand to stand for an accepted attendee, so the test can walk the menu without
    // checking any credentials.
    checker->NextArrow->SetActive(true);
    ClickOn(checker->NextArrow.get());
    EXPECT_EQ(menu->m_curMenuState, TiraloLoginMenuControl::MENU_STATE::AVATAR_OPTIONS);
    EXPECT_TRUE(menu->AvatarMenuPanel->activeSelf());
    // This arrow sits on the avatar panel, so the click depends on the previous step having opened
    // that panel.
    ClickOn(root->transform()->Find("MainPanel/AvatarPanel/AvatarNextArrow")->gameObject());
    EXPECT_TRUE(menu->EnterSimMenuPanel->activeSelf());
}

TEST_F(AttendeeTemplatesTest, AButtonMessengerSendsTheFurtherNamesAScenesGives) {
    // The inline template carries one name in functionName and two more in functionNames, which
    // covers both fields on a single button.
    engine::GameObject* t = engine::SceneFile::BuildTemplate(
        R"({"objects": [{"name": "Pair", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [100, 100]}}, {"type": "Image"}, {"type": "Button"},
            {"type": "IxoButtonMessenger", "fields": {"targetName": "MobileHUD", "functionName": "Wave",
                                                    "functionNames": ["Point", "ToggleCrosshair"]}}]}]})",
        "Pair");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetComponent<IxoButtonMessenger>()->functionNames,
              (std::vector<std::string>{"Point", "ToggleCrosshair"}));
    engine::GameObject* root = Place(IMobileHUD::kObjectName);
    auto* hud = root->GetComponent<MobileHUD>();
    // The button is parented under the HUD but still finds it through targetName. Its own template
    // is separate from the HUD's.
    engine::GameObject* pair = engine::Object::Instantiate(t, root->transform());
    Frame();
    const bool crosshair = GlobalInputController::Instance()->IsCrosshairOn();
    // Press invokes the button directly, so its place on the screen does not matter here.
    pair->GetComponent<engine::Button>()->Press();
    // The order shows in the result: had functionName been sent last, the wave icon would be the
    // active one.
    EXPECT_EQ(hud->activeGestureIMG.get(), hud->pointIMG.get()); // Wave, then Point
    EXPECT_EQ(hud->waveIMG->color, engine::Color::white);
    // Proves that the last name in the list was sent as well, since neither gesture touches the
    // crosshair.
    EXPECT_NE(GlobalInputController::Instance()->IsCrosshairOn(), crosshair);
}

} // namespace
