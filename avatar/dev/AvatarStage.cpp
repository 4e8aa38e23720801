/*
 * Directs the avatar stage: it loads the zone scene, starts the stage components found on its own
 * object and sends the pawn on its walk. Awake takes the time from which Walk later measures the
 * pawn's arrival. Components that are absent, or whose scene file is not registered, are passed
 * over, so the stage also runs with a part of its content. BuildHumanoid and LogTargets are static
 * helpers that need no stage instance.
 */
#include "avatar/dev/AvatarStage.h"

#include <cstdio>
#include <string>

#include "avatar/dev/GrabCornerStage.h"
#include "avatar/dev/PadStage.h"
#include "avatar/dev/PhysicsCornerStage.h"
#include "avatar/dev/TrackedHumanoidStage.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/pawn/PawnControl.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "avatar/targets/HumanoidTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace Kardel::Dev {

VQ_DEFINE_TYPE(AvatarStage)

void AvatarStage::Register(engine::TypeInfo& type) {
    // Scene files reach the method and fields through these strings, so a rename here has to be
    // carried into the files.
    type.Method("Report", &AvatarStage::Report);
    type.Field("walkTarget", &AvatarStage::walkTarget);
    type.Field("humanoidWalkStart", &AvatarStage::humanoidWalkStart);
}

void AvatarStage::Report(std::string_view text) { engine::Debug::Log("Avatar stage: " + std::string(text)); }

void AvatarStage::Awake() { loadedAt_ = engine::Time::time(); }

// The stages' routines start in this order, so that their lines of one frame
// keep their order in the log.
void AvatarStage::Start() {
    // The zone on the walk ships as a scene file; it binds its events by name.
    if (engine::SceneManager::IsSceneRegistered(kZoneSceneName))
        engine::SceneManager::LoadScene(kZoneSceneName, engine::LoadSceneMode::Additive);
    auto* pad = GetComponent<PadStage>();
    if (pad && engine::SceneManager::IsSceneRegistered(kPadSceneName)) pad->Begin();
    StartCoroutine(Walk());
    auto* tracked = GetComponent<TrackedHumanoidStage>();
    if (tracked) tracked->BeginSway();
    auto* grab = GetComponent<GrabCornerStage>();
    // The grab corner needs an avatar that is worn, as its hands do the grabbing. Its routine
    // waits for the humanoid to stop, so it is started before BeginWalk.
    if (grab && tracked && tracked->worn() && engine::SceneManager::IsSceneRegistered(kGrabSceneName))
        grab->Begin(*tracked);
    if (tracked) tracked->BeginWalk();
    if (auto* corner = GetComponent<PhysicsCornerStage>()) corner->Begin();
}

// The model is parented and its skeleton built before HumanoidControl is added, so the component
// starts with the bones already below it.
Humanoid::HumanoidControl* AvatarStage::BuildHumanoid(engine::GameObject& holder) {
    engine::GameObject* model = engine::GameObject::Create(holder.name + " Model");
    model->transform()->SetParent(holder.transform(), false);
    engine::BuildTestAvatar(*model);
    return holder.AddComponent<Humanoid::HumanoidControl>();
}

// Needs a non-null humanoid. The position and rotation come from each target's own transform,
// while the three confidences belong to the target's main bone.
void AvatarStage::LogTargets(Humanoid::HumanoidControl* humanoid) {
    Humanoid::HumanoidTarget* targets[] = {humanoid->hipsTarget.get(),     humanoid->headTarget.get(),
                                           humanoid->leftHandTarget.get(), humanoid->rightHandTarget.get(),
                                           humanoid->leftFootTarget.get(), humanoid->rightFootTarget.get()};
    for (Humanoid::HumanoidTarget* target : targets) {
        // A target that is absent or has no main bone gets no line, so the log may show fewer than
        // six.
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

// Ends with a warning when there is no object "Stage Pawn" or it carries no PawnControl; the rest
// of the stage runs on without it.
engine::Routine AvatarStage::Walk() {
    engine::GameObject* go = engine::GameObject::Find("Stage Pawn");
    Pawn::PawnControl* found = go ? go->GetComponent<Pawn::PawnControl>() : nullptr;
    if (!found) {
        engine::Debug::LogWarning("Avatar stage: no pawn on the stage");
        co_return;
    }
    // Held through a Ref because the pawn can be destroyed while this routine waits; it is tested
    // again after the wait, before its position is read.
    engine::Ref<Pawn::PawnControl> pawn(found);
    // On the pawn, so that the walk stops with it.
    co_yield pawn->StartCoroutine(pawn->WalkTo(walkTarget));
    if (!pawn) co_return;
    engine::Vector3 p = pawn->transform()->position();
    char text[128];
    // The seconds count from Awake, not from the first step, so any delay before the walk is
    // included.
    std::snprintf(text, sizeof text, "Avatar stage: pawn reached (%.2f, %.2f, %.2f) after %.1f s", p.x, p.y, p.z,
                  engine::Time::time() - loadedAt_);
    engine::Debug::Log(text);
}

} // namespace Kardel::Dev
