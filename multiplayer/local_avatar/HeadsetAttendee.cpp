#include "multiplayer/local_avatar/HeadsetAttendee.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/HandSkeleton.h"
#include "avatar/neighbours/Sensor.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/xr/XRSettings.h"
#include "interaction/pointers/ColoringInteractionPointer.h"
#include "interaction/pointers/MenuManager.h"
#include "multiplayer/RelayPlayer.h"
#include "multiplayer/local_avatar/HeadsetLoadingBox.h"
#include "multiplayer/local_avatar/HeadsetPanels.h"
#include "multiplayer/local_avatar/HumanoidBehaviours.h"
#include "multiplayer/local_avatar/VRAvatarControllerVisibility.h"
#include "tracking/HeadsetWearer.h"
#include "tracking/input/ControllerInput.h"
#include "venue/IxoTeleporter.h"
#include "venue/ui/CHWorldLookAtButton.h"
#include "venue/ui/HandButtonTriggerZone.h"
#include "venue/ui/HandButtonUI.h"
#include "venue/ui/HeadsetKeyboard.h"
#include "venue/ui/ToolTip.h"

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
// It starts `ahead` metres along its ray from the hand.
template <class Pointer>
Pointer* AddPointer(HandTarget& hand, const char* name, Kardel::InteractionPointer::RayType ray, float reach,
                    float ahead = 0.0f) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    go->transform()->SetParent(hand.transform(), false);
    go->transform()->SetLocalRotation(ControllerTurn(hand));
    go->transform()->SetLocalPosition(ControllerTurn(hand) * engine::Vector3{0.0f, 0.0f, ahead});
    auto* pointer = go->AddComponent<Pointer>();
    pointer->rayType = ray;
    pointer->maxDistance = reach;
    pointer->active = false;
    go->SetActive(true);
    return pointer;
}

// A button's face on the menu, on the viewer's side of the panel.
engine::GameObject* MenuButton(engine::Transform& menu, const char* name, float x) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    go->transform()->SetParent(&menu, false);
    go->transform()->SetLocalPosition({x, 0.0f, -0.01f});
    go->AddComponent<engine::RectTransform>()->SetSizeDelta(
        {HeadsetAttendee::kButtonWidth, HeadsetAttendee::kButtonHeight});
    return go;
}

// Looked at for its dwell, the avatar is calibrated to the wearer again (the
// gaze meets the menu's centre as it comes up before the head).
void AddGazeButton(engine::Transform& menu, HumanoidControl& humanoid) {
    engine::GameObject* go = MenuButton(menu, HeadsetAttendee::kGazeButtonName, 0.0f);
    go->SetLayer(static_cast<int>(HumanoidBehaviours::LookAtLayers::LOOK_AT_UI));
    go->AddComponent<engine::BoxCollider>()->SetSize(
        {HeadsetAttendee::kButtonWidth, HeadsetAttendee::kButtonHeight, 0.001f});
    engine::GameObject* fill = engine::GameObject::Create("Fill");
    fill->transform()->SetParent(go->transform(), false);
    fill->AddComponent<engine::RectTransform>()->SetSizeDelta(
        {HeadsetAttendee::kButtonWidth, HeadsetAttendee::kButtonHeight});
    auto* button = go->AddComponent<CHWorldLookAtButton>();
    button->target = humanoid.gameObject();
    button->functionName = HeadsetAttendee::kMenuAction;
    button->fillRate = 1.0f / HeadsetAttendee::kDwellSeconds;
    // Its fill shows the dwell, empty until gazed.
    auto* image = fill->AddComponent<engine::Image>();
    image->type = engine::ImageType::Filled;
    image->SetFillAmount(0.0f);
    button->pressedImage = image;
    ToolTip::AddTo(*go, HeadsetAttendee::kGazeTip, {0.0f, HeadsetAttendee::kButtonHeight, -0.01f});
    go->SetActive(true);
}

// The same pressed with an index finger tip, for tracked hands.
void AddTouchButton(engine::Transform& menu, HumanoidControl& humanoid) {
    engine::GameObject* go = MenuButton(menu, HeadsetAttendee::kTouchButtonName, HeadsetAttendee::kTouchButtonX);
    using Zone = HandButtonTriggerZone::TriggerZone;
    constexpr float w = HeadsetAttendee::kButtonWidth, h = HeadsetAttendee::kButtonHeight;
    auto* button = go->AddComponent<HandButtonUI>();
    button->_proximityZone = HandButtonTriggerZone::AddTo(*go, "Proximity Zone", Zone::PROXIMITY, w, h, 0.25f);
    button->_actionZone = HandButtonTriggerZone::AddTo(*go, "Action Zone", Zone::ACTION, w, h, 0.08f);
    button->target = humanoid.gameObject();
    button->functionName = HeadsetAttendee::kMenuAction;
    ToolTip::AddTo(*go, HeadsetAttendee::kTouchTip, {0.0f, HeadsetAttendee::kButtonHeight, -0.01f});
    go->SetActive(true);
}

// The menu's panel: a thin board facing the wearer, hidden until shown.
void BuildMenu(HumanoidControl& humanoid) {
    engine::GameObject* menu = engine::GameObject::Create(HeadsetAttendee::kMenuName);
    menu->SetActive(false);
    engine::GameObject* panel = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    panel->name = "Menu Panel";
    panel->transform()->SetParent(menu->transform(), false);
    panel->transform()->SetLocalScale({0.4f, 0.25f, 0.01f});
    AddGazeButton(*menu->transform(), humanoid);
    AddTouchButton(*menu->transform(), humanoid);
    HeadsetKeyboard::Build(*menu->transform(), {0.0f, -HeadsetAttendee::kKeyboardDrop, 0.0f});
    // Its reach grows to the menu pointers' when it shows.
    menu->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    menu->AddComponent<Kardel::MenuManager>()->humanoid = &humanoid;
    menu->SetActive(true); // wakes: binds the buttons and hides itself
}

// A trigger ball at an index finger's last joint, under an object named as the
// finger-tip bone of the avatar models that finger buttons know.
void AddFingerTip(HandTarget& hand, bool isLeft) {
    engine::Transform* distal =
        hand.fingers.index.distal.bone ? hand.fingers.index.distal.bone->transform.get() : nullptr;
    if (!distal) return;
    const char* name = isLeft ? HandButtonTriggerZone::kLeftFingerTip : HandButtonTriggerZone::kRightFingerTip;
    if (distal->Find(name)) return;
    engine::GameObject* bone = engine::GameObject::Create(name);
    bone->transform()->SetParent(distal, false);
    engine::GameObject* tip = engine::GameObject::Create(HeadsetAttendee::kFingerTipName);
    tip->transform()->SetParent(bone->transform(), false);
    auto* ball = tip->AddComponent<engine::SphereCollider>();
    ball->SetIsTrigger(true);
    ball->SetRadius(0.01f);
    tip->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
}

// The right hand's gesture teleporter: pointing shows its arc, closing the
// hand goes where it ends; so do holding and letting go of the B button.
void AddGestureTeleporter(HandTarget& hand, Kardel::ControllerInput& input) {
    engine::GameObject* go = engine::GameObject::Create(HeadsetAttendee::kGestureTeleporterName);
    go->SetActive(false);
    go->transform()->SetParent(hand.transform(), false);
    go->transform()->SetLocalRotation(ControllerTurn(hand));
    auto* teleporter = go->AddComponent<IxoTeleporter>();
    go->SetActive(true); // wakes: makes its pointer
    if (ITeleporter* pointer = teleporter->pointer()) {
        pointer->SetRayType(static_cast<int>(Kardel::InteractionPointer::RayType::Bezier));
        pointer->SetMaxDistance(HeadsetAttendee::kGestureTeleportReach);
    }
    input.SetEventHandler(false, Kardel::ControllerInput::SideButton::Button2, teleporter, "ActivateAndClick");
}

} // namespace

VQ_DEFINE_TYPE(HeadsetAttendee)

void HeadsetAttendee::IgnoreOwnPresence(engine::GameObject& avatar) {
    // Looked for twice a second until there is one (it comes with the room).
    if ((!mPresence || !mPresence->isLocal()) && engine::Time::frameCount() % 30 == 0) {
        mPresence = nullptr;
        for (RelayPlayer* player : engine::FindObjectsOfType<RelayPlayer>())
            if (player->isLocal()) mPresence = player;
    }
    RelayPlayer* presence = mPresence.get();
    if (!presence || !presence->isLocal()) return;
    // Again each frame: a pair is forgotten once either collider is switched
    // off, and the hands switch theirs as they touch and let go.
    auto on = [](engine::GameObject& root) {
        std::vector<engine::Collider*> colliders = root.GetComponentsInChildren<engine::Collider>();
        std::erase_if(colliders, [](engine::Collider* c) { return !c->enabled(); });
        return colliders;
    };
    const std::vector<engine::Collider*> mine = on(avatar);
    for (engine::Collider* own : on(*presence->gameObject()))
        for (engine::Collider* collider : mine)
            // Each new ignore makes the physics look at both bodies' pairs again.
            if (!engine::Physics::GetIgnoreCollision(own, collider)) engine::Physics::IgnoreCollision(own, collider);
}

void HeadsetAttendee::Update() {
    auto* humanoid = GetComponent<HumanoidControl>();
    if (!humanoid || !engine::XRSettings::isDeviceActive()) return;
    if (!mWorn) {
        mWorn = true;
        Wear(*humanoid);
    }
    IgnoreOwnPresence(*humanoid->gameObject());
    if (engine::Time::frameCount() % 30 == 0) HidePhoneHud();
    WireControllerVisibility(*humanoid);
    // A new body brings new fingers.
    if (HandTarget* left = humanoid->leftHandTarget.get()) AddFingerTip(*left, true);
    if (HandTarget* right = humanoid->rightHandTarget.get()) AddFingerTip(*right, false);
}

void HeadsetAttendee::HidePhoneHud() {
    engine::GameObject* hud = engine::GameObject::Find(HumanoidBehaviours::kMobileHudObject);
    if (!hud) return;
    hud->SetActive(false);
    engine::Debug::Log("Phone HUD hidden: the headset is on");
}

void HeadsetAttendee::WireControllerVisibility(HumanoidControl& humanoid) {
    auto* visibility = GetComponent<VRAvatarControllerVisibility>();
    if (!visibility) return;
    auto wire = [](HandTarget* hand, engine::Ref<engine::GameObject>& model, engine::Ref<engine::GameObject>& tracked) {
        auto* sensor = hand ? hand->oculus.get() : nullptr;
        if (!sensor) return;
        if (!model && sensor->sensorTransform) model = sensor->sensorTransform->gameObject();
        // The tracked hand's skeleton comes once the runtime reports tracked hands.
        if (!tracked && sensor->handSkeleton) tracked = sensor->handSkeleton->gameObject();
    };
    wire(humanoid.leftHandTarget.get(), visibility->leftController, visibility->leftHand);
    wire(humanoid.rightHandTarget.get(), visibility->rightController, visibility->rightHand);
}

void HeadsetAttendee::Wear(HumanoidControl& humanoid) {
    HidePhoneHud();
    engine::GameObject& avatar = *humanoid.gameObject();
    avatar.AddComponent<Kardel::Humanoid::HeadsetWearer>();
    if (!avatar.GetComponent<Kardel::ControllerInput>()) avatar.AddComponent<Kardel::ControllerInput>();
    for (HandTarget* hand : {humanoid.leftHandTarget.get(), humanoid.rightHandTarget.get()}) {
        if (!hand) continue;
        AddPointer<Kardel::Humanoid::ColoringInteractionPointer>(
            *hand, kTeleportPointerName, Kardel::InteractionPointer::RayType::Bezier, kTeleportReach);
        AddPointer<Kardel::InteractionPointer>(*hand, kMenuPointerName, Kardel::InteractionPointer::RayType::Straight,
                                               kMenuReach, kMenuPointerAhead);
    }
    if (HandTarget* right = humanoid.rightHandTarget.get())
        AddGestureTeleporter(*right, *avatar.GetComponent<Kardel::ControllerInput>());
    BuildMenu(humanoid);
    avatar.AddComponent<HeadsetLoadingBox>();
    avatar.AddComponent<VRAvatarControllerVisibility>();
    avatar.AddComponent<HeadsetPanels>();
}
