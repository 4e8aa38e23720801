/*
 * Checks the menu that a controller button opens before the avatar's head: where it appears, which
 * pointers are switched on with it, and what the trigger is bound to. Avatar must be called before
 * Menu, which hangs the pointers on the avatar's hands and then adds the manager that looks them
 * up. The bindings are tested both by the method names they store and by feeding button values
 * through the controller input. Most effects are immediate; a Step is needed just where a pointer
 * has to find an object.
 */
#include "interaction/pointers/MenuManager.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/physics/PhysicsTest.h"
#include "interaction/InteractionLibrary.h"
#include "interaction/pointers/ColoringInteractionPointer.h"
#include "tracking/input/ControllerInput.h"

namespace vqtest {
namespace {

using namespace engine;
using Kardel::ControllerInput;
using Kardel::InteractionPointer;
using Kardel::MenuManager;
using Kardel::Humanoid::ColoringInteractionPointer;
using Kardel::Humanoid::HumanoidControl;

// Menu gives the right hand a menu pointer and a teleporter but the left hand a menu pointer
// alone, so the tests cover both arrangements.
class MenuManagerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Kardel::InteractionLibrary::Install();
    }
    HumanoidControl* Avatar(const std::string& name = "Avatar") {
        GameObject* root = GameObject::Create(name);
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        BuildTestAvatar(*model);
        auto* h = root->AddComponent<HumanoidControl>();
        // Each call overwrites input, so it belongs to the avatar built last.
        input = root->AddComponent<ControllerInput>();
        return h;
    }
    static InteractionPointer* PointerOn(Kardel::Humanoid::HandTarget* hand, bool coloring) {
        GameObject* go = GameObject::Create(coloring ? "Teleport Pointer" : "Menu Pointer");
        // Inactive until it has its parent, so the pointer starts up already below its hand.
        go->SetActive(false);
        go->transform()->SetParent(hand->transform(), false);
        InteractionPointer* p =
            coloring ? go->AddComponent<ColoringInteractionPointer>() : go->AddComponent<InteractionPointer>();
        go->SetActive(true);
        return p;
    }
    MenuManager* Menu(HumanoidControl* h) {
        // The pointers come first: the manager has found them by the time AddComponent returns,
        // since the tests read its fields without running a frame.
        right = {PointerOn(h->rightHandTarget.get(), false), PointerOn(h->rightHandTarget.get(), true)};
        leftMenu = PointerOn(h->leftHandTarget.get(), false);
        GameObject* menu = GameObject::Create("Menu");
        // The radius of 1 is a start value that the manager replaces when the menu is shown, and
        // it is the manager that makes the collider a trigger.
        menu->AddComponent<SphereCollider>()->SetRadius(1.0f);
        return menu->AddComponent<MenuManager>();
    }
    // Gives the name of the first method bound to a button, or an empty string when there is no
    // event list or nothing in it.
    std::string Bound(bool isLeft, ControllerInput::SideButton button) const {
        auto* list = input->GetInputEvent(isLeft, button);
        return list && !list->events.empty() ? list->events.front()->functionCall.methodName : std::string();
    }

    ControllerInput* input = nullptr;
    std::pair<InteractionPointer*, InteractionPointer*> right; // menu pointer, teleporter
    InteractionPointer* leftMenu = nullptr;
};

TEST_F(MenuManagerTest, FindsEachHandsPointersAndStartsHiddenWithTheTeleportersBound) {
    HumanoidControl* h = Avatar();
    MenuManager* menu = Menu(h);
    EXPECT_EQ(menu->humanoid.get(), h);
    EXPECT_EQ(menu->rightMenuPointer.get(), right.first);
    EXPECT_EQ(menu->rightTeleporter.get(), right.second);
    // A hand without a colouring pointer has no teleporter; its pointer is the menu's.
    EXPECT_EQ(menu->leftTeleporter.get(), nullptr);
    EXPECT_EQ(menu->leftMenuPointer.get(), leftMenu);
    EXPECT_FALSE(menu->MenuActive());
    EXPECT_TRUE(menu->GetComponent<SphereCollider>()->isTrigger());
    EXPECT_EQ(Bound(false, ControllerInput::SideButton::Option), "MenuManager/SetMenuActive");
    EXPECT_EQ(Bound(true, ControllerInput::SideButton::Option), "MenuManager/SetMenuActive");
    EXPECT_EQ(Bound(false, ControllerInput::SideButton::Trigger1), "ColoringInteractionPointer/Click");
    EXPECT_EQ(Bound(false, ControllerInput::SideButton::StickButton), "ColoringInteractionPointer/Activation");
    // The left hand has no teleporter, so its trigger stays unbound while the menu is hidden.
    EXPECT_EQ(Bound(true, ControllerInput::SideButton::Trigger1), "");
}

TEST_F(MenuManagerTest, ShownHalfAMetreBeforeTheHeadWithTheMenuPointersOnAndTrigger1Bound) {
    HumanoidControl* h = Avatar();
    MenuManager* menu = Menu(h);
    menu->SetMenuActive(true);
    Transform* head = h->headTarget->transform();
    EXPECT_TRUE(menu->MenuActive());
    EXPECT_NEAR(Vector3::Distance(menu->transform()->position(), head->position() + head->forward() * 0.5f), 0.0f,
                1e-4f);
    EXPECT_NEAR(Vector3::Distance(menu->transform()->forward(), head->forward()), 0.0f, 1e-4f);
    EXPECT_TRUE(right.first->active);
    EXPECT_FALSE(right.second->active);
    // The trigger has one job at a time: it clicks the menu pointers while the menu is shown and
    // goes back to the teleporter when it is hidden.
    EXPECT_EQ(Bound(false, ControllerInput::SideButton::Trigger1), "InteractionPointer/Click");
    EXPECT_EQ(Bound(true, ControllerInput::SideButton::Trigger1), "InteractionPointer/Click");
    // The trigger volume reaches as far as the menu pointers.
    EXPECT_FLOAT_EQ(menu->GetComponent<SphereCollider>()->radius(), 10.0f);
    menu->SetMenuActive(false);
    EXPECT_FALSE(menu->MenuActive());
    EXPECT_FALSE(right.first->active);
    EXPECT_EQ(Bound(false, ControllerInput::SideButton::Trigger1), "ColoringInteractionPointer/Click");
}

// The buttons' values reach the bound pointers by name.
TEST_F(MenuManagerTest, TheBindingsDriveThePointers) {
    HumanoidControl* h = Avatar();
    MenuManager* menu = Menu(h);
    // Switched off first, so that the check after the stick button proves the button turned it on.
    right.second->Activation(false);
    input->GetInputEvent(false, ControllerInput::SideButton::StickButton)->SetFloatValue(1.0f);
    EXPECT_TRUE(right.second->active);
    // The Option button's value is passed on as the menu's state: 1 shows the menu and 0 hides it
    // again, so the menu stays for as long as the button is held.
    input->GetInputEvent(false, ControllerInput::SideButton::Option)->SetFloatValue(1.0f);
    EXPECT_TRUE(menu->MenuActive());
    EXPECT_FALSE(right.second->active);
    EXPECT_TRUE(right.first->active);
    input->GetInputEvent(false, ControllerInput::SideButton::Option)->SetFloatValue(0.0f);
    EXPECT_FALSE(menu->MenuActive());
}

// A press gives the clicking pointer's click event the object in focus.
TEST_F(MenuManagerTest, Trigger1ClicksTheTeleporterWhileHiddenAndTheMenuPointerWhileShown) {
    HumanoidControl* h = Avatar();
    MenuManager* menu = Menu(h);
    // Large enough for the pointers of the hand to meet it wherever the avatar's pose puts them.
    GameObject* wall = Box("Wall", {0, 1, 5}, {100, 100, 1});
    // Returns the shared pointer itself, so the test can read the event's value after later
    // clicks.
    auto listen = [](InteractionPointer* p) {
        p->clickEvent.events.push_back(std::make_shared<Kardel::GameObjectEvent>());
        return p->clickEvent.events.back();
    };
    auto menuClicks = listen(right.first), teleportClicks = listen(right.second);
    auto* trigger = input->GetInputEvent(false, ControllerInput::SideButton::Trigger1);
    auto aim = [&] {
        // Turns the pointers to world forward whatever the pose of the hand, as the wall stands
        // across +z.
        for (InteractionPointer* p : {right.first, right.second}) p->transform()->SetRotation(Quaternion::identity);
        Step();
    };
    right.second->Activation(true);
    aim();
    ASSERT_EQ(right.second->objectInFocus.get(), wall);
    trigger->SetFloatValue(1.0f);
    EXPECT_EQ(teleportClicks->value(), wall);
    EXPECT_EQ(menuClicks->value(), nullptr);
    trigger->SetFloatValue(0.0f);
    // The release carries no object. This also leaves the teleporter's value empty, so the last
    // check of the test would notice a click that reached it while the menu is shown.
    EXPECT_EQ(teleportClicks->value(), nullptr);

    menu->SetMenuActive(true);
    aim();
    ASSERT_EQ(right.first->objectInFocus.get(), wall);
    trigger->SetFloatValue(1.0f);
    EXPECT_EQ(menuClicks->value(), wall);
    EXPECT_EQ(teleportClicks->value(), nullptr);
}

TEST_F(MenuManagerTest, AWallThirtyCentimetresAheadBringsTheMenuTenCentimetresShortOfIt) {
    HumanoidControl* h = Avatar();
    MenuManager* menu = Menu(h);
    Transform* head = h->headTarget->transform();
    // The wall's centre is 0.35 m ahead and it is 0.1 m thick, so its near face is at 0.30 m; less
    // the gap of 0.10 m the menu belongs at 0.20 m instead of 0.5 m.
    GameObject* wall = Box("Wall", head->position() + head->forward() * 0.35f, {3, 3, 0.1f});
    // Turned square to the view, so the distance to the near face holds exactly along the line of
    // sight.
    wall->transform()->SetRotation(Quaternion::LookRotation(head->forward()));
    // No step runs before the menu is shown, so the wall's new rotation has to be handed to the
    // physics scene here.
    Physics::SyncTransforms();
    menu->SetMenuActive(true);
    EXPECT_NEAR(Vector3::Distance(menu->transform()->position(), head->position() + head->forward() * 0.2f), 0.0f,
                1e-3f);
}

TEST_F(MenuManagerTest, ItsOwnAvatarLeavingTheSphereHidesItAnotherDoesNot) {
    HumanoidControl* h = Avatar();
    HumanoidControl* other = Avatar("Other");
    MenuManager* menu = Menu(h);
    menu->SetMenuActive(true);
    GameObject* otherBody = Ball("Other body", Vector3::zero, 0.2f);
    // The manager tells avatars apart by what the collider hangs under, so each ball is made a
    // child of its avatar.
    otherBody->transform()->SetParent(other->transform(), true);
    // Called directly instead of moving a body out of the sphere. The other avatar goes first,
    // while the menu is still shown, as the second call hides it.
    menu->OnTriggerExit(otherBody->GetComponent<Collider>());
    EXPECT_TRUE(menu->MenuActive());
    GameObject* ownBody = Ball("Own body", Vector3::zero, 0.2f);
    ownBody->transform()->SetParent(h->transform(), true);
    menu->OnTriggerExit(ownBody->GetComponent<Collider>());
    EXPECT_FALSE(menu->MenuActive());
}

} // namespace
} // namespace vqtest
