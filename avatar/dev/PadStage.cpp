/*
 * Sets up an avatar for a game pad and logs its body targets once a second. Begin builds the
 * avatar completely before it loads the pad's scene, then starts the logging routine, which finds
 * the avatar by name and ends when it is gone.
 */
#include "avatar/dev/PadStage.h"

#include "avatar/dev/AvatarStage.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace Kardel::Dev {

VQ_DEFINE_TYPE(PadStage)

void PadStage::Register(engine::TypeInfo& type) { type.Field("avatarPosition", &PadStage::avatarPosition); }

void PadStage::Begin() {
    // Behind the camera, walking towards it; built before the file binds to it.
    engine::GameObject* pad = engine::GameObject::Create(AvatarStage::kPadAvatarName);
    pad->transform()->SetPosition(avatarPosition);
    // The skeleton goes straight on the avatar's own object, and before HumanoidControl, whose
    // hand targets are read right after it is added.
    engine::BuildTestAvatar(*pad);
    auto* padHumanoid = pad->AddComponent<Humanoid::HumanoidControl>();
    // Walked by the pad with no device on its hands: they swing with the steps.
    for (Humanoid::HandTarget* hand : {padHumanoid->leftHandTarget.get(), padHumanoid->rightHandTarget.get()})
        if (hand) hand->SetArmSwing(true);
    engine::SceneManager::LoadScene(AvatarStage::kPadSceneName, engine::LoadSceneMode::Additive);
    StartCoroutine(LogPadAvatar());
}

engine::Routine PadStage::LogPadAvatar() {
    engine::GameObject* go = engine::GameObject::Find(AvatarStage::kPadAvatarName);
    Humanoid::HumanoidControl* found = go ? go->GetComponent<Humanoid::HumanoidControl>() : nullptr;
    if (!found) co_return;
    engine::Ref<Humanoid::HumanoidControl> humanoid(found);
    for (;;) {
        co_yield engine::WaitForSeconds(1.0f);
        // The avatar may be destroyed during the wait, so it is tested each second before
        // LogTargets, which needs a live humanoid.
        if (!humanoid) co_return;
        engine::Debug::Log("Avatar stage: pad avatar");
        AvatarStage::LogTargets(humanoid.get());
    }
}

} // namespace Kardel::Dev
