/*
 * Makes the avatar types, two object templates, the avatar models and the stage scene available by
 * name. The templates are registered as builder functions that fill in a given root object. The
 * scene is registered as a path to its file under the resources folder.
 */
#include "avatar/dev/AvatarContent.h"

#include "avatar/dev/AvatarModels.h"
#include "avatar/dev/AvatarStage.h"
#include "avatar/dev/GrabCornerStage.h"
#include "avatar/dev/PadStage.h"
#include "avatar/dev/PhysicsCornerStage.h"
#include "avatar/dev/TrackedHumanoidStage.h"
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
#include "engine/anim/TestAvatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/io/SceneFile.h"

namespace Kardel::Dev {

// Call this before loading a scene or template that refers to these types by name, since the
// lookup depends on the registration done here.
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
    TrackedHumanoidStage::StaticType();
    PhysicsCornerStage::StaticType();
    PadStage::StaticType();
    GrabCornerStage::StaticType();
    Pawn::PawnTarvo::StaticType();
    // The remote pawn template: a pawn with a head and two hands.
    engine::Resources::RegisterTemplate("RemotePawn", [](engine::GameObject& root) {
        auto* pawn = root.AddComponent<Pawn::PawnControl>();
        // Captures the root by reference, which is sound because the helper is used only while the
        // builder runs.
        auto child = [&root](const char* name, engine::Vector3 at) {
            engine::GameObject* go = engine::GameObject::CreateTemplate(name);
            // Parented without keeping the world position, so the offset set next is measured from
            // the pawn's root wherever that stands.
            go->transform()->SetParent(root.transform(), false);
            go->transform()->SetLocalPosition(at);
            return go;
        };
        // The pawn is handed each part explicitly, so its targets do not depend on the child
        // names. The head sits 1.6 above the root; the hands are 1.0 up and 0.3 to either side,
        // with left on negative x.
        pawn->SetHeadTarget(child("Head Target", {0.0f, 1.6f, 0.0f})->AddComponent<Pawn::PawnHead>());
        pawn->SetLeftHandTarget(child("Left Hand", {-0.3f, 1.0f, 0.0f})->AddComponent<Pawn::PawnHand>());
        pawn->SetRightHandTarget(child("Right Hand", {0.3f, 1.0f, 0.0f})->AddComponent<Pawn::PawnHand>());
    });
    // A humanoid over the test avatar, for spawners; copies get a humanoid of their own.
    engine::Resources::RegisterTemplate(AvatarStage::kHumanoidTemplate, [](engine::GameObject& root) {
        // The body is built first, so the control is added to a root that already carries it.
        engine::BuildTestAvatar(root);
        root.AddComponent<Humanoid::HumanoidControl>();
    });
    Script::StaticType();
    Comment::StaticType();
    Counter::StaticType();
    TriggerEventHandler::StaticType();
    CollisionEventHandler::StaticType();
    AvatarModels::Register();
    // A scene already registered under this name keeps its registration, so calling the function
    // again does not register the file twice.
    if (!engine::SceneManager::IsSceneRegistered(AvatarStage::kSceneName))
        engine::SceneFile::Register(AvatarStage::kSceneName,
                                    engine::Resources::root() / "scenes" / "AvatarStage.scene.json");
}

} // namespace Kardel::Dev
