#include "multiplayer/local_avatar/LocalAvatarTree.h"

#include "avatar/dev/AvatarModels.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/Sensor.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/xr/XRSettings.h"
#include "multiplayer/local_avatar/HeadsetAttendee.h"
#include "multiplayer/local_avatar/HumanoidBehaviours.h"
#include "multiplayer/local_avatar/HumanoidGender.h"
#include "multiplayer/local_avatar/HumanoidGestures.h"
#include "multiplayer/local_avatar/HumanoidMovement.h"
#include "multiplayer/local_avatar/IxoHumanoidManger.h"

using Kardel::Humanoid::HumanoidControl;

namespace {

constexpr const char* kCameraName = "First Person Camera";

// The male body the attendee wears until the looks change it; the test
// avatar's skeleton when the body's template is not registered.
void AddBody(engine::GameObject& humanoid) {
    if (engine::GameObject* body = engine::Resources::LoadTemplate(Kardel::Dev::AvatarModels::kMaleModel)) {
        engine::Object::Instantiate(body, humanoid.transform(), false);
        return;
    }
    engine::Debug::LogWarning(std::string("Local avatar: no template ") + Kardel::Dev::AvatarModels::kMaleModel +
                              "; the test avatar's body is used");
    engine::GameObject* model = engine::GameObject::Create("Avatar Model");
    model->transform()->SetParent(humanoid.transform(), false);
    engine::BuildTestAvatar(*model);
}

// The head's engine sensor runs for the local attendee: it owns the
// first-person camera. The avatar started with it off, so it starts again.
engine::Camera* FirstPersonCamera(HumanoidControl& humanoid) {
    Kardel::Humanoid::HeadTarget* head = humanoid.headTarget.get();
    if (!head) return nullptr;
    if (head->engine) {
        head->engine->enabled = true;
        head->engine->Start(&humanoid, head->transform());
    }
    if (auto* camera = head->gameObject()->GetComponentInChildren<engine::Camera>(true)) return camera;
    // Without the tracking layer's sensor the camera still sits at the eyes.
    engine::GameObject* go = engine::GameObject::Create(kCameraName);
    go->tag = "MainCamera";
    go->transform()->SetParent(head->transform(), false);
    go->transform()->SetPosition(head->GetEyePosition());
    go->transform()->SetRotation(head->transform()->rotation());
    return go->AddComponent<engine::Camera>();
}

// A world-space line just ahead of the camera.
engine::Text* Notifications(engine::Camera& camera) {
    engine::GameObject* go = engine::GameObject::Create(LocalAvatarTree::kNotificationsName);
    go->transform()->SetParent(camera.transform(), false);
    go->transform()->SetLocalPosition({0.0f, 0.0f, LocalAvatarTree::kNotificationDistance});
    go->transform()->SetLocalScale({0.001f, 0.001f, 0.001f});
    go->AddComponent<engine::RectTransform>()->SetSizeDelta({400.0f, 60.0f});
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    canvas->worldCamera = &camera;
    engine::GameObject* line = engine::GameObject::Create("Notification");
    line->transform()->SetParent(go->transform(), false);
    line->AddComponent<engine::RectTransform>()->SetSizeDelta({400.0f, 60.0f});
    auto* text = line->AddComponent<engine::Text>();
    text->fontSize = 24;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    return text;
}

// Without a headset the attendee points with the mouse: the hands' finger
// touch, cast through the main camera, would press whatever screen overlay
// lies behind them (the login menu's fields among them).
void DropFingerTouchWithoutHeadset(HumanoidControl& humanoid) {
    if (engine::XRSettings::enabled()) return;
    for (Kardel::Humanoid::HandTarget* hand : {humanoid.leftHandTarget.get(), humanoid.rightHandTarget.get()}) {
        if (!hand) continue;
        hand->touchInteraction = false;
        if (engine::Component* module = hand->inputModule.get()) engine::Object::DestroyImmediate(module);
        hand->inputModule = nullptr;
    }
}

engine::Transform* TargetTransform(engine::Component* target) { return target ? target->transform() : nullptr; }

} // namespace

IxoHumanoidManger* LocalAvatarTree::Build(engine::Scene&) {
    engine::GameObject* container = engine::GameObject::Create(kContainerName);
    engine::GameObject* humanoidObject = engine::GameObject::Create(kHumanoidName);
    humanoidObject->transform()->SetParent(container->transform(), false);
    AddBody(*humanoidObject);
    // Its trackers, targets and sensors are made as it wakes, from the
    // tracking layer's installed factories.
    // A headset wearer's hands touch, grab and pinch: physics is set before
    // the avatar wakes.
    const bool headset = engine::XRSettings::enabled();
    if (headset) humanoidObject->SetActive(false);
    auto* humanoid = humanoidObject->AddComponent<HumanoidControl>();
    if (headset) {
        humanoid->physics = true;
        humanoidObject->AddComponent<HeadsetAttendee>();
        humanoidObject->SetActive(true);
    }
    DropFingerTouchWithoutHeadset(*humanoid);
    // The gestures pick these by index.
    Kardel::Dev::AvatarModels::AddHandPoses(humanoid);
    engine::Camera* camera = FirstPersonCamera(*humanoid);

    auto* registry = engine::GameObject::Create(kRegistryName)->AddComponent<IxoHumanoidManger>();
    registry->humanoidControl_ = humanoid;
    registry->humanoidContainer_ = container->transform();
    registry->headTarget_ = TargetTransform(humanoid->headTarget.get());
    registry->leftHandTarget_ = TargetTransform(humanoid->leftHandTarget.get());
    registry->rightHandTarget_ = TargetTransform(humanoid->rightHandTarget.get());
    registry->hipTarget_ = TargetTransform(humanoid->hipsTarget.get());
    if (camera) {
        registry->firstPersonCamera_ = camera->transform();
        registry->fpcNotifications = Notifications(*camera);
    }
    AddAttendeeComponents(*registry, *humanoidObject);
    return registry;
}

void LocalAvatarTree::AddAttendeeComponents(IxoHumanoidManger& registry, engine::GameObject& humanoid) {
    HumanoidMovement::AddTo(&humanoid, registry);
    HumanoidBehaviours::AddTo(&humanoid, registry);
    HumanoidGestures::AddTo(&humanoid, registry);
    HumanoidGender::AddTo(&humanoid);
}
