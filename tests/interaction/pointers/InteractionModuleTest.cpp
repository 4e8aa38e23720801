/*
 * Drives the pointer module with fingers, external ray casts and physics touches, and checks the
 * exact order of the events that reach the objects. PointerEvents components on the targets append
 * strings such as "Button:enter" to one shared list, which the tests clear between phases. Tests
 * of the slots build a bare module, while the finger tests call Finger first and then place the
 * tip with TipAt, which also runs the step that makes the module react.
 */
#include "interaction/pointers/InteractionModule.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/HandInteraction.h"
#include "avatar/targets/HandTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Debug.h"
#include "engine/physics/PhysicsTest.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "interaction/InteractionLibrary.h"
#include "interaction/pointers/PointerEvents.h"

namespace vqtest {
namespace {

using namespace engine;
using Kardel::InteractionModule;
using Kardel::Humanoid::HumanoidControl;

// The pointers below stay null until Finger has run, so a test that uses TipAt, record or panel
// must call it first. The events list is filled by whichever targets were given its address.
class InteractionModuleTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Kardel::InteractionLibrary::Install();
        // The module alone: the avatar's hands add no touch input of their own.
        Kardel::Humanoid::HandInteraction::Install(nullptr);
        // A fixed resolution keeps anything measured in pixels independent of the machine that
        // runs the test.
        Screen::SetResolution(1280, 720);
    }

    // Gives a module whose slots are all empty: no finger is enabled, so slots 1 and 2 stay null
    // too, and others fill through CreateNewInteraction.
    InteractionModule* Module() {
        GameObject* go = GameObject::Create("Pointing");
        go->AddComponent<EventSystem>();
        return go->AddComponent<InteractionModule>();
    }

    // A world-space panel 0.4 m square centred at `centre`, facing away from the camera.
    GameObject* Panel(const std::string& name, const Vector3& centre) {
        auto* canvasObject = GameObject::Create(name + " Canvas");
        auto* canvas = canvasObject->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::WorldSpace;
        // 40 canvas units at the scale of 0.01 set below give the 0.4 m side.
        canvasObject->GetComponent<RectTransform>()->SetSizeDelta({40, 40});
        canvasObject->transform()->SetPosition(centre);
        canvasObject->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        canvasObject->AddComponent<GraphicRaycaster>();
        auto* panel = GameObject::Create(name);
        panel->transform()->SetParent(canvasObject->transform(), false);
        auto* rt = panel->AddComponent<RectTransform>();
        // Anchors at opposite corners with a zero size delta stretch the panel over the whole
        // canvas, so its edges are the canvas edges, 0.2 m from the centre.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        rt->SetAnchoredPosition({0, 0});
        panel->AddComponent<Image>();
        panel->AddComponent<PointerEvents>()->out = &events;
        return panel;
    }

    // The test avatar's right index finger as slot 2, the avatar held still
    // so the test places the tip by moving the avatar; a camera 1 m behind
    // the tip and a panel 10 cm beyond it.
    void Finger() {
        GameObject* root = GameObject::Create("Avatar");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        BuildTestAvatar(*model);
        humanoid = root->AddComponent<HumanoidControl>();
        module = root->AddComponent<InteractionModule>();
        // The false picks the right hand, whose finger is slot 2; the left one is slot 1.
        module->EnableTouchInput(humanoid, false, 0.0f);
        record = module->GetPointer(2);
        // ASSERT_NE needs a function that returns void, so Finger hands its results over through
        // members.
        ASSERT_NE(record, nullptr);
        // Disabled before tip0 is read, so that the avatar does not pose itself again and shift
        // the tip away from the reference that the camera, the panel and TipAt are built on.
        humanoid->SetEnabled(false);
        avatar = root->transform();
        tip0 = record->pointerTransform->position();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = Camera::kMainCameraTag;
        cam->transform()->SetPosition(tip0 - Vector3{0, 0, 1});
        cam->AddComponent<Camera>();
        panel = Panel("Button", tip0 + Vector3{0, 0, 0.1f});
    }
    // The tip `metres` in front of the panel, `side` metres to the right of where it started.
    void TipAt(float metres, float side = 0.0f) {
        // The panel's plane is at tip0.z + 0.1, so TipAt(0.03f) puts the tip at tip0.z + 0.07, and
        // a negative distance puts it behind the plane.
        const Vector3 want = Vector3{tip0.x + side, tip0.y, tip0.z + 0.1f - metres};
        // Moves the whole avatar by what the tip still lacks. Positions are therefore absolute:
        // repeating a call with the same arguments keeps the finger still, which the hover and
        // drag tests rely on.
        avatar->SetPosition(avatar->position() + (want - record->pointerTransform->position()));
        Step();
    }

    Events events;
    HumanoidControl* humanoid = nullptr;
    InteractionModule* module = nullptr;
    InteractionModule::InteractionPointer* record = nullptr;
    Transform* avatar = nullptr;
    GameObject* panel = nullptr;
    Vector3 tip0;
};

TEST_F(InteractionModuleTest, PointersTakeSlotsThreeToSevenAndASixthIsRefusedOnce) {
    InteractionModule* m = Module();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m->GetPointer(i), nullptr);
    Transform* t = GameObject::Create("Pointer")->transform();
    // Slots 3 to 7 hold five pointers, and the same transform may be used for several of them.
    for (int expected = 3; expected <= 7; ++expected) EXPECT_EQ(m->CreateNewInteraction(t, 0.0f), expected);
    LogCapture log;
    EXPECT_EQ(m->CreateNewInteraction(t, 0.0f), -1);
    EXPECT_EQ(m->CreateNewInteraction(t, 0.0f), -1);
    // Both refusals return -1, but the second adds no further warning.
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "pointer slots are taken"));
    EXPECT_EQ(m->GetPointer(3)->type, InteractionModule::PointerType::Point);
    EXPECT_FALSE(m->GetPointer(3)->focusingEnabled);
}

class EmptySlotTest : public InteractionModuleTest, public ::testing::WithParamInterface<int> {};

// Slot numbers outside 0..7 and empty slots are ignored by every operation.
TEST_P(EmptySlotTest, OperationsIgnoreIt) {
    InteractionModule* m = Module();
    const int slot = GetParam();
    GameObject* thing = GameObject::Create("Thing");
    m->ActivatePointing(slot, true);
    m->SetPointingDirection(slot, Vector3::forward);
    m->ClickDown(slot);
    m->ClickUp(slot);
    m->SetExternalRayCast(slot, Vector3::one, Quaternion::identity, thing);
    // The finger calls take a side instead of a slot. Slot 1 maps to the left hand and every other
    // parameter to the right, so those runs exercise the empty slot 2.
    m->ActivateFingerPointing(true, slot == 1);
    m->OnFingerTouchStart(slot == 1, thing);
    m->OnFingerTouchEnd(slot == 1);
    m->HandInteractionActivation(slot == 1);
    EXPECT_FALSE(m->IsPointing(slot));
    EXPECT_FALSE(m->IsTimedClick(slot));
    EXPECT_EQ(m->GetFocusObject(slot), nullptr);
    EXPECT_EQ(m->GetTouchObject(slot), nullptr);
    EXPECT_EQ(m->GetFocusPoint(slot), Vector3::zero);
    // One frame afterwards shows that the module also updates with nothing in its slots.
    Step();
}

// Covers numbers below and above the range as well as valid slots that hold no pointer.
INSTANTIATE_TEST_SUITE_P(Slots, EmptySlotTest, ::testing::Values(-1, 0, 1, 2, 3, 8, 1000));

TEST_F(InteractionModuleTest, ATimedClickFromAnExternalRayCastPressesAndReleasesInOneFrameAndRearms) {
    InteractionModule* m = Module();
    GameObject* target = GameObject::Create("Board");
    target->AddComponent<PointerEvents>()->out = &events;
    // The second argument is the gaze time in seconds after which the module clicks by itself; the
    // tests that pass 0 expect no timed click.
    const int slot = m->CreateNewInteraction(GameObject::Create("Gaze")->transform(), 1.0f);
    m->ActivatePointing(slot, true);
    m->SetExternalRayCast(slot, Vector3::one, Quaternion::identity, target);
    Application::RunFrame(0.1f);
    EXPECT_EQ(events, (Events{"Board:enter", "Board:select"}));
    events.clear();
    int frames = 0;
    // The counter rises after each frame, so 11 includes the frame that clicked: ten frames of 0.1
    // s only reach 1 s, the eleventh passes it. The limit of 20 ends the loop if no click comes.
    for (; frames < 20 && events.empty(); ++frames) Application::RunFrame(0.1f);
    EXPECT_EQ(frames, 11); // more than 1 s after the focus arrived
    EXPECT_EQ(events, (Events{"Board:down", "Board:up", "Board:click", "Board:exit", "Board:deselect"}));
    events.clear();
    Application::RunFrame(0.1f);
    // The click also dropped the focus, so the next frame enters the same object anew and the gaze
    // time starts again from there.
    EXPECT_EQ(events, (Events{"Board:enter", "Board:select"}));
    EXPECT_LT(m->GetGazeDuration(slot), 0.2f);
}

TEST_F(InteractionModuleTest, TheFingerTipIsTheDistalBonesOnlyChild) {
    Finger();
    Transform* distal = humanoid->rightHandTarget->fingers.index.distal.bone->transform.get();
    // With exactly one child the tip is that child; with none or several it is the distal bone
    // itself.
    EXPECT_EQ(record->pointerTransform.get(), distal->childCount() == 1 ? distal->GetChild(0) : distal);
    EXPECT_EQ(record->type, InteractionModule::PointerType::Touch);
    EXPECT_TRUE(record->focusingEnabled);
    EXPECT_EQ(record->focusTimeToTouch, 0.0f);
}

TEST_F(InteractionModuleTest, AHoverAtThreeCentimetresEntersAndSelectsOnce) {
    Finger();
    TipAt(0.10f);
    EXPECT_TRUE(events.empty());
    TipAt(0.03f);
    TipAt(0.03f);
    // Small changes of distance within the hover range must not send enter or select again.
    TipAt(0.035f);
    EXPECT_EQ(events, (Events{"Button:enter", "Button:select"}));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(InteractionModuleTest, APressThroughAndBackReleasesOnlyPastSixCentimetres) {
    Finger();
    TipAt(0.03f);
    events.clear();
    TipAt(0.005f);
    EXPECT_EQ(events, (Events{"Button:down"}));
    events.clear();
    TipAt(-0.01f); // through the surface
    TipAt(0.03f);
    // 5.5 cm is still a press, and so are the positions behind the surface; the release comes at 8
    // cm, with up, click, exit and deselect in one step.
    TipAt(0.055f);
    EXPECT_TRUE(events.empty());
    TipAt(0.08f);
    EXPECT_EQ(events, (Events{"Button:up", "Button:click", "Button:exit", "Button:deselect"}));
    events.clear();
    TipAt(0.08f);
    EXPECT_TRUE(events.empty());
}

TEST_F(InteractionModuleTest, APressedFingerDragsAndEndsTheDragWhenItKeepsStill) {
    Finger();
    TipAt(0.03f);
    TipAt(0.005f);
    events.clear();
    // The sideways offset counts from the starting point, not from the last call: 0.05 and then
    // 0.08 is a move of 3 cm, and the repeated 0.08 is no move at all. That last step ends the
    // drag without an up, as the finger is still pressed.
    TipAt(0.005f, 0.05f);
    EXPECT_EQ(events, (Events{"Button:begindrag", "Button:drag"}));
    events.clear();
    TipAt(0.005f, 0.08f);
    EXPECT_EQ(events, (Events{"Button:drag", "Button:drag"}));
    events.clear();
    TipAt(0.005f, 0.08f);
    EXPECT_EQ(events, (Events{"Button:enddrag"}));
}

// A finger that leaves the surface sideways is released there, and is not
// measured against it afterwards: sliding behind its plane elsewhere presses nothing.
TEST_F(InteractionModuleTest, AStaleRaycastIsNotPressed) {
    Finger();
    TipAt(0.03f);
    events.clear();
    // The panel reaches 0.2 m to the side, so 0.5 m is well clear of its edge.
    TipAt(0.03f, 0.5f); // beside the panel
    EXPECT_EQ(events, (Events{"Button:exit", "Button:deselect"}));
    events.clear();
    TipAt(-0.02f, 0.5f); // behind the panel's plane, beside it
    TipAt(-0.02f, 0.5f);
    EXPECT_TRUE(events.empty());
    // The stored hit must be cleared when the finger leaves, or the tip's distance would still be
    // taken from the old plane.
    EXPECT_FALSE(record->data->pointerCurrentRaycast.isValid());
}

TEST_F(InteractionModuleTest, APhysicsTouchOnAFingerThatIsNotFocusingEntersAndSelects) {
    Finger();
    // At 10 cm the finger is outside the hover range, so the focus that follows comes from the
    // touch alone.
    TipAt(0.10f);
    GameObject* cup = GameObject::Create("Cup");
    cup->AddComponent<PointerEvents>()->out = &events;
    // No step follows: enter and select are sent during this call.
    module->OnFingerTouchStart(false, cup);
    EXPECT_EQ(events, (Events{"Cup:enter", "Cup:select"}));
    EXPECT_EQ(module->GetTouchObject(2), cup);
    EXPECT_TRUE(record->focusing);
}

TEST_F(InteractionModuleTest, EventDataNameTheModuleThatMadeThem) {
    Finger();
    TipAt(0.03f);
    EXPECT_EQ(panel->GetComponent<PointerEvents>()->lastModule, module);
}

} // namespace
} // namespace vqtest
