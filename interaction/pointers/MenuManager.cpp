/*
 * Switches one menu object between shown and hidden and hands the controllers over between menu
 * pointers and teleporters. Awake finds the avatar, collects the pointers under its hands, binds
 * the option buttons and then hides the menu through SetMenuActive. From then on SetMenuActive is
 * the hub: the option buttons and OnTriggerExit both end there, and it calls the show, hide and
 * pointer methods in a fixed order. The pointer references filled in Awake are shared by those
 * methods, which skip a hand whose pointer is null.
 */
#include "interaction/pointers/MenuManager.h"

#include <algorithm>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/core/Debug.h"
#include "engine/math/NumberFormat.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "interaction/pointers/ColoringInteractionPointer.h"
#include "tracking/input/ControllerInput.h"

namespace Kardel {

using engine::Quaternion;
using engine::Vector3;
using Humanoid::HandTarget;
using Humanoid::HumanoidControl;
using Button = ControllerInput::SideButton;

VQ_DEFINE_TYPE(MenuManager)

void MenuManager::Register(engine::TypeInfo& type) {
    // The handlers bind methods by name, so "SetMenuActive" here must stay equal to the string
    // passed in SetControllerInput.
    type.Field("humanoid", &MenuManager::humanoid)
        .Field("menuDistance", &MenuManager::menuDistance)
        .Method("SetMenuActive", &MenuManager::SetMenuActive)
        .Method("ShowMenu", &MenuManager::ShowMenu)
        .Method("HideMenu", &MenuManager::HideMenu);
}

// The reference fields of the class are passed on one by one; a new Ref member has to be added to
// this list or remap never sees it.
void MenuManager::RemapReferences(const engine::ObjectRemap& remap) {
    engine::Behaviour::RemapReferences(remap);
    remap(humanoid), remap(leftMenuPointer), remap(rightMenuPointer), remap(leftTeleporter), remap(rightTeleporter);
}

// The order matters: the pointers must be known before SetMenuActive(false) runs, since that call
// turns the menu pointers off and binds the teleporters. A humanoid set beforehand is kept; only
// an empty one is searched for.
void MenuManager::Awake() {
    if (!humanoid) humanoid = FindHumanoid();
    if (HumanoidControl* h = humanoid.get()) {
        InitInteractionPointers(h);
        SetControllerInput(h);
    }
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->SetIsTrigger(true);
    SetMenuActive(false);
}

// Takes the first avatar that is not remote, so with several local avatars the search order
// decides; null when there is none.
HumanoidControl* MenuManager::FindHumanoid() {
    for (HumanoidControl* h : engine::FindObjectsOfType<HumanoidControl>())
        if (!h->isRemote) return h;
    return nullptr;
}

InteractionPointer* MenuManager::GetInteractionPointer(HandTarget* handTarget, InteractionPointer* invalidPointer) {
    if (!handTarget) return nullptr;
    for (InteractionPointer* p : handTarget->gameObject()->GetComponentsInChildren<InteractionPointer>())
        if (p != invalidPointer) return p;
    return nullptr;
}

// The teleporters are found first because GetInteractionPointer needs them to tell a hand's menu
// pointer from its teleporter. A hand without a teleporter passes null, which excludes nothing, so
// its first pointer becomes the menu pointer. A missing hand leaves both of its references null.
void MenuManager::InitInteractionPointers(HumanoidControl* h) {
    if (!h) return;
    auto teleporterOf = [](HandTarget* hand) -> InteractionPointer* {
        return hand ? hand->gameObject()->GetComponentInChildren<Humanoid::ColoringInteractionPointer>() : nullptr;
    };
    leftTeleporter = teleporterOf(h->leftHandTarget.get());
    rightTeleporter = teleporterOf(h->rightHandTarget.get());
    leftMenuPointer = GetInteractionPointer(h->leftHandTarget.get(), leftTeleporter.get());
    rightMenuPointer = GetInteractionPointer(h->rightHandTarget.get(), rightTeleporter.get());
}

void MenuManager::SetControllerInput(HumanoidControl* h) {
    ControllerInput* input = h ? h->GetComponent<ControllerInput>() : nullptr;
    if (!input) return;
    input->SetEventHandler(true, Button::Option, this, "SetMenuActive");
    input->SetEventHandler(false, Button::Option, this, "SetMenuActive");
}

// Works as a toggle for true: a call with true while the menu is active hides it, just as false
// does. Without a humanoid nothing changes.
void MenuManager::SetMenuActive(bool show) {
    HumanoidControl* h = humanoid.get();
    if (!h) return;
    ControllerInput* input = h->GetComponent<ControllerInput>();
    if (MenuActive() || !show) {
        // Logged only if ShowMenu had put the menu up, so the first hide from Awake stays silent.
        if (shown_) engine::Debug::Log("VR menu hidden");
        shown_ = false;
        HideMenu();
        DisableMenuPointer(input);
        EnableTeleporter(input);
        return;
    }
    ShowMenu();
    DisableTeleporter(input);
    EnableMenuPointer(input);
    AdjustOutOfRangeDistance();
}

// Places the menu on the line of sight, at menuDistance or nearer when something is in the way.
// The ray starts 0.1 m before the head, but the hit distance is then used from the head itself,
// which keeps the menu 0.1 m off the surface. With an unscaled head and a wall 0.4 m away, the hit
// is at 0.3 m and the menu stands at 0.3 m.
void MenuManager::ShowMenu() {
    HumanoidControl* h = humanoid.get();
    Humanoid::HeadTarget* head = h ? h->headTarget.get() : nullptr;
    if (!head) return;
    const engine::Transform* headTransform = head->transform();
    const Vector3 forward = headTransform->forward();
    float distance = menuDistance;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(headTransform->position() + forward * 0.1f, forward, hit, menuDistance))
        distance = hit.distance;
    // The rotation is built from the gaze and world up, so a sideways tilt of the head does not
    // tilt the menu.
    transform()->SetPositionAndRotation(headTransform->TransformPoint({0.0f, 0.0f, distance}),
                                        Quaternion::LookRotation(forward, Vector3::up));
    gameObject()->SetActive(true);
    shown_ = true;
    engine::Debug::Log("VR menu shown " + engine::NumberFormat::Fixed(distance, 2) + " m before the head");
}

void MenuManager::HideMenu() { gameObject()->SetActive(false); }

bool MenuManager::MenuActive() const { return gameObject()->activeInHierarchy(); }

// The pointers are switched on even without a controller input; only the click binding needs one.
void MenuManager::EnableMenuPointer(ControllerInput* input) {
    for (auto [pointer, isLeft] : {std::pair{leftMenuPointer.get(), true}, std::pair{rightMenuPointer.get(), false}}) {
        if (!pointer) continue;
        pointer->Activation(true);
        if (input) input->SetEventHandler(isLeft, Button::Trigger1, pointer, "Click");
    }
}

void MenuManager::DisableMenuPointer(ControllerInput*) {
    for (InteractionPointer* pointer : {leftMenuPointer.get(), rightMenuPointer.get()})
        if (pointer) pointer->Activation(false);
}

// Binds the buttons but does not switch a teleporter on; that is left to the stick button.
void MenuManager::EnableTeleporter(ControllerInput* input) {
    if (!input) return;
    for (auto [pointer, isLeft] : {std::pair{leftTeleporter.get(), true}, std::pair{rightTeleporter.get(), false}}) {
        if (!pointer) continue;
        input->SetEventHandler(isLeft, Button::StickButton, pointer, "Activation");
        input->SetEventHandler(isLeft, Button::Trigger1, pointer, "Click");
    }
}

void MenuManager::DisableTeleporter(ControllerInput*) {
    for (InteractionPointer* pointer : {leftTeleporter.get(), rightTeleporter.get()})
        if (pointer) pointer->Activation(false);
}

// The radius only grows: it starts from the current value and takes the longest pointer reach.
// With radius 1 and reaches of 3 and 5 it becomes 5.
void MenuManager::AdjustOutOfRangeDistance() {
    auto* sphere = GetComponent<engine::SphereCollider>();
    if (!sphere) return;
    float r = sphere->radius();
    for (InteractionPointer* pointer : {leftMenuPointer.get(), rightMenuPointer.get()})
        if (pointer) r = std::max(r, pointer->maxDistance);
    sphere->SetRadius(r);
}

// The collider that left may sit anywhere under the avatar, so the avatar is looked up through its
// parents. Other people's avatars and loose objects leaving the sphere are ignored.
void MenuManager::OnTriggerExit(engine::Collider* other) {
    if (!other || !MenuActive()) return;
    HumanoidControl* h = other->gameObject()->GetComponentInParent<HumanoidControl>(true);
    if (h && h == humanoid.get()) SetMenuActive(false);
}

} // namespace Kardel
