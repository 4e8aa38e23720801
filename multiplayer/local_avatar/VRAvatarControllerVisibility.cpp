/*
 * Each frame both sides go through the same step: look for the hand if none is held, decide
 * whether it is showing, and switch the controller to the opposite.
 */
#include "multiplayer/local_avatar/VRAvatarControllerVisibility.h"

#include "avatar/neighbours/HandSkeleton.h"
#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

VQ_DEFINE_TYPE(VRAvatarControllerVisibility)

void VRAvatarControllerVisibility::RemapReferences(const engine::ObjectRemap& remap) {
    Behaviour::RemapReferences(remap);
    remap(leftHand);
    remap(rightHand);
    remap(leftController);
    remap(rightController);
}

void VRAvatarControllerVisibility::UpdateSide(engine::Ref<engine::GameObject>& hand, const char* meshName,
                                              const engine::Ref<engine::GameObject>& controller) {
    // The search repeats each frame until it succeeds. The hand then stays in the caller's field,
    // and only at that moment gets the material; a hand wired beforehand keeps its own.
    if (!hand) {
        if (engine::GameObject* found = engine::GameObject::Find(meshName)) {
            hand = found;
            if (auto* skin = found->GetComponent<engine::SkinnedMeshRenderer>())
                skin->SetSharedMaterial(engine::Resources::Load<engine::Material>(kHandMaterial));
        }
    }
    // With no hand this is false, so the controller is shown.
    bool shown = hand && hand->activeSelf();
    // A tracked hand's skeleton stays active while tracking comes and goes.
    if (auto* skeleton = shown ? hand->GetComponent<Kardel::Humanoid::HandSkeleton>() : nullptr)
        shown = skeleton->status == Kardel::Tracker::Status::Tracking;
    if (controller) controller->SetActive(!shown);
}

void VRAvatarControllerVisibility::Update() {
    UpdateSide(leftHand, kLeftHandMesh, leftController);
    UpdateSide(rightHand, kRightHandMesh, rightController);
}
