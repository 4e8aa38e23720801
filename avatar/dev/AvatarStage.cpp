#include "avatar/dev/AvatarStage.h"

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
#include "engine/anim/TestAvatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/DataFolders.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Texture.h"

namespace Kardel::Dev {

VQ_DEFINE_TYPE(AvatarStage)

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
    engine::GameObject* model = engine::GameObject::Create("Stage Avatar Model");
    model->transform()->SetParent(avatar->transform(), false);
    engine::BuildTestAvatar(*model);
    avatar->AddComponent<Humanoid::HumanoidControl>();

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
        pad->AddComponent<Humanoid::HumanoidControl>();
        engine::SceneManager::LoadScene(kPadSceneName, engine::LoadSceneMode::Additive);
        StartCoroutine(LogPadAvatar());
    }
    StartCoroutine(Walk());
    StartCoroutine(Sway());
    StartCoroutine(WalkHumanoid());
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
    Humanoid::FootTarget* l = humanoid->leftFootTarget.get();
    Humanoid::FootTarget* r = humanoid->rightFootTarget.get();
    logAt("stopped at", humanoid.get(), l && l->ground && r && r->ground ? ", feet grounded" : ", feet in the air");
}

engine::Routine AvatarStage::Sway() {
    engine::GameObject* go = engine::GameObject::Find("Stage Avatar");
    Humanoid::HumanoidControl* found = go ? go->GetComponent<Humanoid::HumanoidControl>() : nullptr;
    if (!found || !found->headTarget) {
        engine::Debug::LogWarning("Avatar stage: no humanoid on the stage");
        co_return;
    }
    engine::Ref<Humanoid::HumanoidControl> humanoid(found);
    // A headset stand-in: the head sways sideways and crouches 20 cm every 8 s.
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
    humanoid->SetEngineTracker(tracker);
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
        char text[200];
        std::snprintf(text, sizeof text,
                      "Avatar stage: target %s at (%.2f, %.2f, %.2f), rotation (%.3f, %.3f, %.3f, %.3f), "
                      "confidence %.2f/%.2f/%.2f",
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
