#include "multiplayer/local_avatar/HeadsetAttendee.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Primitives.h"
#include "engine/xr/XRSettings.h"
#include "interaction/pointers/ColoringInteractionPointer.h"
#include "interaction/pointers/MenuManager.h"
#include "multiplayer/local_avatar/HeadsetLoadingBox.h"
#include "tracking/HeadsetWearer.h"
#include "tracking/input/ControllerInput.h"

using Kardel::Humanoid::HandTarget;
using Kardel::Humanoid::HumanoidControl;

namespace {

// The way the hand's controller points, in the hand target's frame: the
// headset sensor turns the controller's pose into the target's by a fixed turn.
engine::Quaternion ControllerTurn(const HandTarget& hand) {
    const engine::Quaternion toTarget = hand.oculus ? hand.oculus->sensor2TargetRotation : engine::Quaternion{};
    if (toTarget.x == 0.0f && toTarget.y == 0.0f && toTarget.z == 0.0f && toTarget.w == 0.0f)
        return engine::Quaternion::identity;
    return engine::Quaternion::Inverse(toTarget);
}

// The pointer is made inactive so that its settings are in place when it wakes.
template <class Pointer>
Pointer* AddPointer(HandTarget& hand, const char* name, Kardel::InteractionPointer::RayType ray, float reach) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    go->transform()->SetParent(hand.transform(), false);
    go->transform()->SetLocalRotation(ControllerTurn(hand));
    auto* pointer = go->AddComponent<Pointer>();
    pointer->rayType = ray;
    pointer->maxDistance = reach;
    pointer->active = false;
    go->SetActive(true);
    return pointer;
}

// The menu's panel: a thin board facing the wearer, hidden until shown.
void BuildMenu(HumanoidControl& humanoid) {
    engine::GameObject* menu = engine::GameObject::Create(HeadsetAttendee::kMenuName);
    menu->SetActive(false);
    engine::GameObject* panel = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    panel->name = "Menu Panel";
    panel->transform()->SetParent(menu->transform(), false);
    panel->transform()->SetLocalScale({0.4f, 0.25f, 0.01f});
    // Its reach grows to the menu pointers' when it shows.
    menu->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    menu->AddComponent<Kardel::MenuManager>()->humanoid = &humanoid;
    menu->SetActive(true); // wakes: binds the buttons and hides itself
}

} // namespace

VQ_DEFINE_TYPE(HeadsetAttendee)

void HeadsetAttendee::Update() {
    if (!engine::XRSettings::isDeviceActive()) return;
    SetEnabled(false); // worn once
    if (auto* humanoid = GetComponent<HumanoidControl>()) Wear(*humanoid);
}

void HeadsetAttendee::Wear(HumanoidControl& humanoid) {
    engine::GameObject& avatar = *humanoid.gameObject();
    avatar.AddComponent<Kardel::Humanoid::HeadsetWearer>();
    if (!avatar.GetComponent<Kardel::ControllerInput>()) avatar.AddComponent<Kardel::ControllerInput>();
    for (HandTarget* hand : {humanoid.leftHandTarget.get(), humanoid.rightHandTarget.get()}) {
        if (!hand) continue;
        AddPointer<Kardel::Humanoid::ColoringInteractionPointer>(
            *hand, kTeleportPointerName, Kardel::InteractionPointer::RayType::Bezier, kTeleportReach);
        AddPointer<Kardel::InteractionPointer>(*hand, kMenuPointerName, Kardel::InteractionPointer::RayType::Straight,
                                               kMenuReach);
    }
    BuildMenu(humanoid);
    avatar.AddComponent<HeadsetLoadingBox>();
}
