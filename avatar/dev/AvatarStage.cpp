#include "avatar/dev/AvatarStage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "avatar/dev/AvatarModels.h"
#include "avatar/dev/ScriptedTracker.h"
#include "avatar/events/CollisionEventHandler.h"
#include "avatar/events/Counter.h"
#include "avatar/events/Script.h"
#include "avatar/events/TriggerEventHandler.h"
#include "avatar/humanoid/AvatarManager.h"
#include "avatar/humanoid/HumanoidButton.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/pawn/PawnControl.h"
#include "avatar/pawn/PawnHand.h"
#include "avatar/pawn/PawnHead.h"
#include "avatar/pawn/PawnNetworking.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "avatar/targets/HumanoidTarget.h"
#include "avatar/targets/TransformExtension.h"
#include "engine/anim/TestAvatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/DataFolders.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/xr/XRSettings.h"

namespace Kardel::Dev {

VQ_DEFINE_TYPE(AvatarStage)

namespace {
// Where the left index finger presses the button, in the grab corner's space.
const engine::Vector3 kGrabButtonPosition{-0.2f, 1.4f, 0.55f};
} // namespace

void AvatarStage::Register(engine::TypeInfo& type) { type.Method("Report", &AvatarStage::Report); }

void AvatarStage::Report(std::string_view text) { engine::Debug::Log("Avatar stage: " + std::string(text)); }

void AvatarStage::Build(engine::Scene& scene) {
    (void)scene;
    engine::GameObject* floor = engine::GameObject::Create("Stage Floor");
    floor->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});

    engine::GameObject* light = engine::GameObject::Create("Stage Light");
    light->transform()->SetRotation(engine::Quaternion::Euler(50.0f, -30.0f, 0.0f));
    light->AddComponent<engine::Light>();

    engine::GameObject* camera = engine::GameObject::Create("Stage Camera");
    camera->transform()->SetPosition({2.5f, 1.8f, -2.5f});
    camera->transform()->LookAt(engine::Vector3{0.0f, 1.0f, 1.0f});
    camera->AddComponent<engine::Camera>();

    engine::GameObject* pawn = engine::GameObject::Create("Stage Pawn");
    auto* capsule = pawn->AddComponent<engine::CharacterController>();
    capsule->SetRadius(0.25f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0.0f, 0.9f, 0.0f});
    capsule->SetSkinWidth(0.01f);
    pawn->AddComponent<Pawn::PawnControl>();
    // The pawn's capsule detects no collisions, so a kinematic trigger at its
    // chest is what zones notice.
    engine::GameObject* body = engine::GameObject::Create("Stage Pawn Body");
    body->transform()->SetParent(pawn->transform(), false);
    body->transform()->SetLocalPosition({0.0f, 0.9f, 0.0f});
    auto* sphere = body->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.25f);
    sphere->SetIsTrigger(true);
    auto* rb = body->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);

    // The humanoid over the test avatar, beside the pawn's walk.
    engine::GameObject* avatar = engine::GameObject::Create("Stage Avatar");
    avatar->transform()->SetPosition({-1.5f, 0.0f, 0.0f});
    // With an XR device running, the person wears it: the tracking layer's
    // wearer (found by name) switches the avatar over to the headset.
    const bool worn = engine::XRSettings::enabled() && !engine::XRSettings::loadedDeviceName().empty() &&
                      engine::TypeRegistry::Instance().Find(kHeadsetWearerType);
    // With the grab corner to come, the wearer's hands touch and grab: physics
    // and finger curls are scene data, set before the avatar wakes.
    const bool grabbing = worn && engine::SceneManager::IsSceneRegistered(kGrabSceneName);
    if (grabbing) avatar->SetActive(false);
    engine::GameObject* model = engine::GameObject::Create("Stage Avatar Model");
    model->transform()->SetParent(avatar->transform(), false);
    engine::BuildTestAvatar(*model);
    auto* humanoid = avatar->AddComponent<Humanoid::HumanoidControl>();
    if (grabbing) {
        humanoid->physics = true;
        if (engine::TypeRegistry::Instance().Find(kControllerInputType)) avatar->AddComponent(kControllerInputType);
    }
    if (worn) avatar->AddComponent(kHeadsetWearerType);
    if (grabbing) avatar->SetActive(true);

    // A humanoid with physics on the other side walks into a wall ahead of it.
    engine::GameObject* physical = engine::GameObject::Create(kPhysicsAvatarName);
    physical->transform()->SetPosition({3.0f, 0.0f, 0.0f});
    physical->SetActive(false); // its physics flag is scene data, set before it wakes
    engine::GameObject* physicalModel = engine::GameObject::Create("Stage Physics Avatar Model");
    physicalModel->transform()->SetParent(physical->transform(), false);
    engine::BuildTestAvatar(*physicalModel);
    physical->AddComponent<Humanoid::HumanoidControl>()->physics = true;
    physical->SetActive(true);
    engine::GameObject* wall = engine::GameObject::Create("Stage Wall");
    wall->transform()->SetPosition({3.0f, 1.0f, 1.6f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({1.2f, 2.0f, 0.2f});
    wall->isStatic = true;

    engine::GameObject* director = engine::GameObject::Create("Avatar Stage");
    director->AddComponent<AvatarStage>();
}

void AvatarStage::Awake() { loadedAt_ = engine::Time::time(); }

void AvatarStage::Start() {
    // The zone on the walk ships as a scene file; it binds its events by name.
    if (engine::SceneManager::IsSceneRegistered(kZoneSceneName))
        engine::SceneManager::LoadScene(kZoneSceneName, engine::LoadSceneMode::Additive);
    if (engine::SceneManager::IsSceneRegistered(kPadSceneName)) {
        // Behind the camera, walking towards it; built before the file binds to it.
        engine::GameObject* pad = engine::GameObject::Create(kPadAvatarName);
        pad->transform()->SetPosition({4.0f, 0.0f, -4.5f});
        engine::BuildTestAvatar(*pad);
        auto* padHumanoid = pad->AddComponent<Humanoid::HumanoidControl>();
        // Walked by the pad with no device on its hands: they swing with the steps.
        for (Humanoid::HandTarget* hand : {padHumanoid->leftHandTarget.get(), padHumanoid->rightHandTarget.get()})
            if (hand) hand->SetArmSwing(true);
        engine::SceneManager::LoadScene(kPadSceneName, engine::LoadSceneMode::Additive);
        StartCoroutine(LogPadAvatar());
    }
    StartCoroutine(Walk());
    StartCoroutine(Sway());
    engine::GameObject* wearer = engine::GameObject::Find("Stage Avatar");
    if (wearer && wearer->GetComponent(kHeadsetWearerType) && engine::SceneManager::IsSceneRegistered(kGrabSceneName))
        StartCoroutine(GrabCorner());
    StartCoroutine(WalkHumanoid());
    StartCoroutine(PhysicsCorner());
}

engine::Routine AvatarStage::PhysicsCorner() {
    engine::GameObject* go = engine::GameObject::Find(kPhysicsAvatarName);
    Humanoid::HumanoidControl* found = go ? go->GetComponent<Humanoid::HumanoidControl>() : nullptr;
    if (!found || !found->rightHandTarget) co_return;
    engine::Ref<Humanoid::HumanoidControl> humanoid(found);
    co_yield engine::WaitForSeconds(humanoidWalkStart);
    if (!humanoid) co_return;
    // Ahead until the wall stops it: the body contact's normal is logged once.
    const float started = engine::Time::time();
    humanoid->Move({0.0f, 0.0f, 1.0f});
    bool met = false;
    while (engine::Time::time() - started < 3.0f) {
        co_yield nullptr;
        if (!humanoid) co_return;
        if (!met && humanoid->triggerEntered && humanoid->hitNormal != engine::Vector3::zero) {
            met = true;
            const engine::Vector3 n = humanoid->hitNormal;
            const engine::Vector3 p = humanoid->GetHumanoidPosition();
            char text[160];
            std::snprintf(text, sizeof text,
                          "Avatar stage: physics avatar met the wall at (%.2f, %.2f, %.2f), normal (%.2f, %.2f, %.2f)",
                          p.x, p.y, p.z, n.x, n.y, n.z);
            engine::Debug::Log(text);
        }
    }
    humanoid->Stop();
    const engine::Vector3 p = humanoid->GetHumanoidPosition();
    char text[160];
    std::snprintf(text, sizeof text, "Avatar stage: physics avatar stopped at (%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    engine::Debug::Log(text);

    // Then it presses its right hand down onto a table beside it, its target
    // going on 10 cm below the table top.
    const engine::Vector3 root = humanoid->transform()->position();
    const float top = 1.0f;
    engine::GameObject* table = engine::GameObject::Create("Stage Table");
    table->transform()->SetPosition(root + engine::Vector3{0.4f, top - 0.1f, -0.25f});
    table->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.2f, 0.6f});
    table->isStatic = true;
    const float pressStart = engine::Time::time();
    auto tracker = std::make_shared<ScriptedTracker>();
    tracker->Add(&humanoid->rightHandTarget->hand, [pressStart, top](float t) {
        const float down = std::min(1.0f, (t - pressStart) / 1.0f) * 0.3f;
        return ScriptedTracker::Pose{{0.35f, top + 0.2f - down, -0.3f}, engine::Quaternion::Euler(0.0f, -90.0f, 0.0f)};
    });
    humanoid->SetEngineTracker(tracker);
    // The scripted controller holds the hand: the idle-arm animator stays out of it.
    if (humanoid->rightHandTarget->armAnimator) humanoid->rightHandTarget->armAnimator->enabled = false;
    co_yield engine::WaitForSeconds(2.0f);
    if (!humanoid) co_return;
    engine::Transform* bone = humanoid->rightHandTarget->hand.bone->transform.get();
    if (!bone) co_return;
    // The lowest point of the hand's colliders.
    float lowest = bone->position().y;
    for (engine::Collider* c : bone->gameObject()->GetComponentsInChildren<engine::Collider>())
        lowest = std::min(lowest, c->bounds().min().y);
    std::snprintf(text, sizeof text, "Avatar stage: right hand %.2f m above the table top, its target %.2f m below it",
                  lowest - (root.y + top), root.y + top - humanoid->rightHandTarget->transform()->position().y);
    engine::Debug::Log(text);

    // Last, a pillar is pushed through its head: with the interaction
    // library's head handler and the engine head's camera, the view fades.
    Humanoid::HeadTarget* head = humanoid->headTarget.get();
    auto* handler = head ? dynamic_cast<Humanoid::HeadTarget::ICollisionHandler*>(
                               head->gameObject()->GetComponent(Humanoid::HeadTarget::kCollisionHandlerType))
                         : nullptr;
    if (!handler || !head->engine) co_return;
    head->collisionFader = true;
    head->engine->enabled = true;
    head->engine->Start(humanoid.get(), head->transform());
    handler->Initialize(humanoid.get());
    // Only its camera and fader are wanted here: no headset leads the head.
    head->engine->enabled = false;
    engine::Transform* fader = Humanoid::TransformExtension::FindDeepChild(humanoid->transform(), "Fader");
    auto* renderer = fader ? fader->gameObject()->GetComponent<engine::Renderer>() : nullptr;
    auto alpha = [renderer] {
        auto material = renderer ? renderer->sharedMaterial() : nullptr;
        return material ? material->color().a : 0.0f;
    };
    engine::GameObject* pillar = engine::GameObject::Create("Stage Pillar");
    pillar->transform()->SetPosition(head->transform()->TransformPoint({0.0f, 0.0f, 0.05f}));
    pillar->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 2.0f, 0.6f});
    pillar->isStatic = true;
    co_yield engine::WaitForSeconds(0.5f);
    if (!humanoid) co_return;
    std::snprintf(text, sizeof text, "Avatar stage: inside the pillar, the view at alpha %.2f", alpha());
    engine::Debug::Log(text);
    pillar->transform()->SetPosition(pillar->transform()->position() + engine::Vector3{0.0f, 0.0f, 1.0f});
    co_yield engine::WaitForSeconds(0.5f);
    if (!humanoid) co_return;
    std::snprintf(text, sizeof text, "Avatar stage: out of the pillar, the view at alpha %.2f", alpha());
    engine::Debug::Log(text);
}

engine::Routine AvatarStage::WalkHumanoid() {
    engine::GameObject* go = engine::GameObject::Find("Stage Avatar");
    Humanoid::HumanoidControl* found = go ? go->GetComponent<Humanoid::HumanoidControl>() : nullptr;
    if (!found) co_return;
    engine::Ref<Humanoid::HumanoidControl> humanoid(found);
    // Standing first, so the start is on the ground.
    co_yield engine::WaitForSeconds(humanoidWalkStart);
    if (!humanoid) co_return;
    engine::Debug::Log("Avatar stage: walking");
    auto logAt = [](const char* what, Humanoid::HumanoidControl* h, const char* tail) {
        engine::Vector3 p = h->GetHumanoidPosition();
        char text[160];
        std::snprintf(text, sizeof text, "Avatar stage: %s (%.2f, %.2f, %.2f)%s", what, p.x, p.y, p.z, tail);
        engine::Debug::Log(text);
    };
    float started = engine::Time::time();
    float nextReport = started + 1.0f;
    // The walking request lasts until changed; the physics steps apply it.
    humanoid->Move({0.0f, 0.0f, 1.0f});
    while (engine::Time::time() - started < 2.0f) {
        co_yield nullptr;
        if (!humanoid) co_return;
        if (engine::Time::time() >= nextReport) {
            logAt("humanoid walking at", humanoid.get(), "");
            nextReport += 1.0f;
        }
    }
    humanoid->Stop();
    // The leg animator finishes the step it is in: the report waits for both
    // feet to land, up to a second.
    auto grounded = [&humanoid] {
        Humanoid::FootTarget* l = humanoid->leftFootTarget.get();
        Humanoid::FootTarget* r = humanoid->rightFootTarget.get();
        return l && l->ground && r && r->ground;
    };
    const float stopped = engine::Time::time();
    while (!grounded() && engine::Time::time() - stopped < kFeetSettleTime) {
        co_yield nullptr;
        if (!humanoid) co_return;
    }
    logAt("stopped at", humanoid.get(), grounded() ? ", feet grounded" : ", feet in the air");
    humanoidStopped_ = true;
}

engine::Routine AvatarStage::GrabCorner() {
    engine::GameObject* go = engine::GameObject::Find("Stage Avatar");
    Humanoid::HumanoidControl* found = go ? go->GetComponent<Humanoid::HumanoidControl>() : nullptr;
    if (!found || !found->leftHandTarget || !found->rightHandTarget) co_return;
    engine::Ref<Humanoid::HumanoidControl> humanoid(found);
    while (!humanoidStopped_) {
        co_yield nullptr;
        if (!humanoid) co_return;
    }
    engine::SceneManager::LoadScene(kGrabSceneName, engine::LoadSceneMode::Additive);
    co_yield nullptr;
    if (!humanoid) co_return;
    engine::GameObject* cornerObject = engine::GameObject::Find("Grab Corner");
    if (!cornerObject) {
        engine::Debug::LogWarning("Avatar stage: the grab scene has no \"Grab Corner\"");
        co_return;
    }
    // Before the avatar, turned as it is.
    engine::Transform* corner = cornerObject->transform();
    const engine::Vector3 yawForward =
        engine::Vector3{humanoid->transform()->forward().x, 0.0f, humanoid->transform()->forward().z};
    corner->SetPositionAndRotation(humanoid->transform()->position(),
                                   engine::Quaternion::LookRotation(yawForward, engine::Vector3::up));
    for (engine::Rigidbody* body : cornerObject->GetComponentsInChildren<engine::Rigidbody>()) body->WakeUp();
    BuildGrabButton(corner);
    // Held across frames: a box the scene loses ends the watch.
    engine::Ref<engine::Transform> box(corner->Find("Grab Box"));
    engine::Ref<engine::Transform> farBox(corner->Find("Far Box"));
    engine::Transform* table = corner->Find("Grab Table");
    engine::Transform* grabber = corner->Find("Grab Telegrabber");
    if (!box || !farBox || !table) co_return;
    // The telegrabber rides on the left hand, a little ahead of it (clear of
    // its colliders), aimed at the far box's grip.
    Humanoid::HandTarget* left = humanoid->leftHandTarget.get();
    Humanoid::HandTarget* right = humanoid->rightHandTarget.get();
    if (grabber && left->hand.bone->transform) {
        engine::Transform* grip = farBox->Find("Far Box Grip");
        const engine::Vector3 aim = grip ? grip->position() : farBox->position();
        const engine::Vector3 from = left->hand.bone->transform->position();
        const engine::Vector3 along = (aim - from).normalized();
        grabber->SetPosition(from + along * 0.25f);
        grabber->LookAt(aim);
        grabber->SetParent(left->transform(), true);
    }
    Report("grab corner placed");

    float tableTop = table->position().y;
    if (auto* c = table->gameObject()->GetComponent<engine::Collider>()) tableTop = c->bounds().max().y;
    auto logBox = [](const char* what, engine::Transform* t, const char* tail) {
        const engine::Vector3 p = t->position();
        char text[200];
        std::snprintf(text, sizeof text, "Avatar stage: %s at (%.2f, %.2f, %.2f)%s", what, p.x, p.y, p.z, tail);
        engine::Debug::Log(text);
    };
    enum class Box { OnTable, Held, Falling, AtRest } state = Box::OnTable;
    const float startHeight = box->position().y;
    float highest = startHeight;
    float stillSince = 0.0f;
    bool telegrabbed = false;
    const engine::Vector3 farStart = farBox->position();
    for (;;) {
        co_yield nullptr;
        if (!humanoid || !box || !farBox) co_return;
        engine::GameObject* inRight = right->grabbedObject.get();
        if (state == Box::OnTable && inRight == box->gameObject()) {
            state = Box::Held;
            logBox("right hand grabbed Grab Box", box.get(), "");
        } else if (state == Box::Held) {
            highest = std::max(highest, box->position().y);
            if (inRight != box->gameObject()) {
                state = Box::Falling;
                char tail[64];
                std::snprintf(tail, sizeof tail, ", lifted %.2f m", highest - startHeight);
                logBox("right hand let go of Grab Box", box.get(), tail);
                stillSince = engine::Time::time();
            }
        } else if (state == Box::Falling) {
            auto* body = box->gameObject()->GetComponent<engine::Rigidbody>();
            if (body && body->velocity().magnitude() > 0.01f) stillSince = engine::Time::time();
            if (body && engine::Time::time() - stillSince >= 0.5f) {
                state = Box::AtRest;
                float bottom = box->position().y;
                if (auto* c = box->gameObject()->GetComponent<engine::Collider>()) bottom = c->bounds().min().y;
                char tail[80];
                std::snprintf(tail, sizeof tail, ", %.2f m above the table top", bottom - tableTop);
                logBox("Grab Box came to rest", box.get(), tail);
            }
        }
        if (!telegrabbed && left->grabbedObject.get() == farBox->gameObject()) {
            telegrabbed = true;
            engine::Transform* grip = farBox->Find("Far Box Grip");
            engine::Transform* palm = left->handPalm ? left->handPalm.get() : left->hand.bone->transform.get();
            char tail[80];
            std::snprintf(tail, sizeof tail, ", pulled %.2f m, its grip %.2f m from the left palm",
                          engine::Vector3::Distance(farStart, farBox->position()),
                          grip && palm ? engine::Vector3::Distance(grip->position(), palm->position()) : -1.0f);
            logBox("left hand telegrabbed Far Box", farBox.get(), tail);
        }
    }
}

void AvatarStage::BuildGrabButton(engine::Transform* corner) {
    engine::GameObject* canvasObject = engine::GameObject::Create("Grab Button Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    canvasObject->GetComponent<engine::RectTransform>()->SetSizeDelta({30.0f, 30.0f});
    canvasObject->transform()->SetParent(corner, false);
    canvasObject->transform()->SetLocalPosition(kGrabButtonPosition);
    canvasObject->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* buttonObject = engine::GameObject::Create("Grab Button");
    buttonObject->transform()->SetParent(canvasObject->transform(), false);
    auto* rect = buttonObject->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    buttonObject->AddComponent<engine::Image>();
    auto* button = buttonObject->AddComponent<engine::Button>();
    button->onClick.AddListener([] { engine::Debug::Log("Avatar stage: button clicked"); });
}

engine::Routine AvatarStage::Sway() {
    engine::GameObject* go = engine::GameObject::Find("Stage Avatar");
    Humanoid::HumanoidControl* found = go ? go->GetComponent<Humanoid::HumanoidControl>() : nullptr;
    if (!found || !found->headTarget) {
        engine::Debug::LogWarning("Avatar stage: no humanoid on the stage");
        co_return;
    }
    engine::Ref<Humanoid::HumanoidControl> humanoid(found);
    // A headset stand-in unless a headset is worn: the head sways sideways and
    // crouches 20 cm every 8 s.
    const bool worn = found->gameObject()->GetComponent(kHeadsetWearerType) != nullptr;
    auto tracker = std::make_shared<ScriptedTracker>();
    // The hands go down with the crouch, as a person's would.
    auto crouchAt = [](float t) { return 0.1f * (1.0f - std::cos(t * 0.785f)); };
    tracker->Add(&humanoid->headTarget->head, [crouchAt](float t) {
        float crouch = crouchAt(t);
        return ScriptedTracker::Pose{{0.06f * std::sin(t * 1.5f), 1.62f - crouch, 0.02f},
                                     engine::Quaternion::Euler(0.0f, 15.0f * std::sin(t), 0.0f)};
    });
    // The left hand waves above the shoulder; the right reaches ahead, out of
    // its arm's reach for half of every 6 s.
    Humanoid::HandTarget* left = humanoid->leftHandTarget.get();
    Humanoid::HandTarget* right = humanoid->rightHandTarget.get();
    if (left && right && left->upperArm.bone->transform && right->upperArm.bone->transform) {
        engine::Vector3 root = humanoid->transform()->position();
        engine::Vector3 ls = left->upperArm.bone->transform->position() - root;
        engine::Vector3 rs = right->upperArm.bone->transform->position() - root;
        tracker->Add(&left->hand, [ls, crouchAt](float t) {
            float wave = std::sin(t * 4.0f);
            return ScriptedTracker::Pose{ls + engine::Vector3{-0.2f + 0.1f * wave, 0.35f - crouchAt(t), 0.08f},
                                         engine::Quaternion::Euler(0.0f, 0.0f, -90.0f + 25.0f * wave)};
        });
        tracker->Add(&right->hand, [rs, crouchAt](float t) {
            float reach = 0.4f + 0.35f * (1.0f - std::cos(t * 1.047f));
            return ScriptedTracker::Pose{rs + engine::Vector3{0.05f, -0.05f - crouchAt(t), reach},
                                         engine::Quaternion::Euler(0.0f, -90.0f, 0.0f)};
        });
    }
    if (!worn) humanoid->SetEngineTracker(tracker);
    for (int second = 1;; ++second) {
        co_yield engine::WaitForSeconds(1.0f);
        if (!humanoid) co_return;
        if (second == 2) WritePicture();
        Humanoid::FootTarget* l = humanoid->leftFootTarget.get();
        Humanoid::FootTarget* r = humanoid->rightFootTarget.get();
        char text[160];
        std::snprintf(text, sizeof text, "Avatar stage: humanoid feet %s/%s, head at %.2f m",
                      l && l->ground ? "grounded" : "in the air", r && r->ground ? "grounded" : "in the air",
                      humanoid->headTarget->transform()->position().y - humanoid->transform()->position().y);
        engine::Debug::Log(text);
        // Each hand bone's distance from its target: 0 within reach, the overshoot beyond.
        auto off = [](Humanoid::HandTarget* h) {
            engine::Transform* b = h ? h->hand.bone->transform.get() : nullptr;
            return b ? engine::Vector3::Distance(b->position(), h->transform()->position()) : 0.0f;
        };
        std::snprintf(text, sizeof text, "Avatar stage: hands %.2f m (left) and %.2f m (right) from their targets",
                      off(humanoid->leftHandTarget.get()), off(humanoid->rightHandTarget.get()));
        engine::Debug::Log(text);
        LogTargets(humanoid.get());
        if (!trackingSpaceLogged_) {
            LogTrackingSpace(humanoid.get());
            trackingSpaceLogged_ = true;
        }
    }
}

void AvatarStage::LogTargets(Humanoid::HumanoidControl* humanoid) {
    Humanoid::HumanoidTarget* targets[] = {humanoid->hipsTarget.get(),     humanoid->headTarget.get(),
                                           humanoid->leftHandTarget.get(), humanoid->rightHandTarget.get(),
                                           humanoid->leftFootTarget.get(), humanoid->rightFootTarget.get()};
    for (Humanoid::HumanoidTarget* target : targets) {
        if (!target || !target->main()) continue;
        const Humanoid::HumanoidTarget::TargetTransform& bone = *target->main()->target;
        engine::Vector3 p = target->transform()->position();
        engine::Quaternion r = target->transform()->rotation();
        char text[256];
        std::snprintf(text, sizeof text,
                      "Avatar stage: %s target %s at (%.2f, %.2f, %.2f), rotation (%.3f, %.3f, %.3f, %.3f), "
                      "confidence %.2f/%.2f/%.2f",
                      humanoid->gameObject()->name.c_str(),
                      std::string(Humanoid::Tracking::BoneName(target->main()->boneId)).c_str(), p.x, p.y, p.z, r.x,
                      r.y, r.z, r.w, bone.confidence.position, bone.confidence.rotation, bone.confidence.length);
        engine::Debug::Log(text);
    }
}

void AvatarStage::LogTrackingSpace(Humanoid::HumanoidControl* humanoid) {
    engine::Transform* realWorld = humanoid->realWorld();
    std::string text = "Avatar stage: tracking space " + realWorld->gameObject()->name + ":";
    for (engine::Transform* tracker : realWorld->children()) text += " \"" + tracker->gameObject()->name + "\"";
    if (realWorld->childCount() == 0) text += " no tracker object";
    engine::Debug::Log(text);
}

engine::Routine AvatarStage::LogPadAvatar() {
    engine::GameObject* go = engine::GameObject::Find(kPadAvatarName);
    Humanoid::HumanoidControl* found = go ? go->GetComponent<Humanoid::HumanoidControl>() : nullptr;
    if (!found) co_return;
    engine::Ref<Humanoid::HumanoidControl> humanoid(found);
    for (;;) {
        co_yield engine::WaitForSeconds(1.0f);
        if (!humanoid) co_return;
        engine::Debug::Log("Avatar stage: pad avatar");
        LogTargets(humanoid.get());
    }
}

void AvatarStage::WritePicture() {
    engine::GameObject* go = engine::GameObject::Find("Stage Camera");
    engine::Camera* camera = go ? go->GetComponent<engine::Camera>() : nullptr;
    std::shared_ptr<engine::Texture2D> shot = camera ? engine::OffscreenRenderer::Capture(*camera, 640, 480) : nullptr;
    auto png = shot ? shot->EncodeToPNG() : std::nullopt;
    if (!png) {
        engine::Debug::LogError("Avatar stage: could not draw the stage picture");
        return;
    }
    std::filesystem::path path = engine::DataFolders::persistentDataPath() / kPictureName;
    std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
    if (!engine::DataFolders::WriteAllTextAtomic(path, bytes)) {
        engine::Debug::LogError("Avatar stage: could not write " + path.string());
        return;
    }
    engine::Debug::Log("Avatar stage: picture written to " + path.string());
}

engine::Routine AvatarStage::Walk() {
    engine::GameObject* go = engine::GameObject::Find("Stage Pawn");
    Pawn::PawnControl* found = go ? go->GetComponent<Pawn::PawnControl>() : nullptr;
    if (!found) {
        engine::Debug::LogWarning("Avatar stage: no pawn on the stage");
        co_return;
    }
    engine::Ref<Pawn::PawnControl> pawn(found);
    // On the pawn, so that the walk stops with it.
    co_yield pawn->StartCoroutine(pawn->WalkTo(walkTarget));
    if (!pawn) co_return;
    engine::Vector3 p = pawn->transform()->position();
    char text[128];
    std::snprintf(text, sizeof text, "Avatar stage: pawn reached (%.2f, %.2f, %.2f) after %.1f s", p.x, p.y, p.z,
                  engine::Time::time() - loadedAt_);
    engine::Debug::Log(text);
}

void RegisterAvatarContent() {
    // Touching each type registers it by name (a static library drops unreferenced objects).
    Pawn::PawnControl::StaticType();
    Pawn::PawnHead::StaticType();
    Pawn::PawnHand::StaticType();
    Humanoid::HumanoidControl::StaticType();
    Humanoid::AvatarManager::StaticType();
    Humanoid::HumanoidButton::StaticType();
    Humanoid::HeadTarget::StaticType();
    Humanoid::HipsTarget::StaticType();
    Humanoid::HandTarget::StaticType();
    Humanoid::FootTarget::StaticType();
    AvatarStage::StaticType();
    Pawn::PawnTarvo::StaticType();
    // The remote pawn template: a pawn with a head and two hands.
    engine::Resources::RegisterTemplate("RemotePawn", [](engine::GameObject& root) {
        auto* pawn = root.AddComponent<Pawn::PawnControl>();
        auto child = [&root](const char* name, engine::Vector3 at) {
            engine::GameObject* go = engine::GameObject::CreateTemplate(name);
            go->transform()->SetParent(root.transform(), false);
            go->transform()->SetLocalPosition(at);
            return go;
        };
        pawn->SetHeadTarget(child("Head Target", {0.0f, 1.6f, 0.0f})->AddComponent<Pawn::PawnHead>());
        pawn->SetLeftHandTarget(child("Left Hand", {-0.3f, 1.0f, 0.0f})->AddComponent<Pawn::PawnHand>());
        pawn->SetRightHandTarget(child("Right Hand", {0.3f, 1.0f, 0.0f})->AddComponent<Pawn::PawnHand>());
    });
    // A humanoid over the test avatar, for spawners; copies get a humanoid of their own.
    engine::Resources::RegisterTemplate(AvatarStage::kHumanoidTemplate, [](engine::GameObject& root) {
        engine::BuildTestAvatar(root);
        root.AddComponent<Humanoid::HumanoidControl>();
    });
    Script::StaticType();
    Comment::StaticType();
    Counter::StaticType();
    TriggerEventHandler::StaticType();
    CollisionEventHandler::StaticType();
    AvatarModels::Register();
    if (!engine::SceneManager::IsSceneRegistered(AvatarStage::kSceneName))
        engine::SceneManager::RegisterScene(AvatarStage::kSceneName, &AvatarStage::Build);
}

} // namespace Kardel::Dev
