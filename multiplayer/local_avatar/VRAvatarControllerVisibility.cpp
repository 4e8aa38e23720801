#include "multiplayer/local_avatar/VRAvatarControllerVisibility.h"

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
    if (!hand) {
        if (engine::GameObject* found = engine::GameObject::Find(meshName)) {
            hand = found;
            if (auto* skin = found->GetComponent<engine::SkinnedMeshRenderer>())
                skin->SetSharedMaterial(engine::Resources::Load<engine::Material>(kHandMaterial));
        }
    }
    if (controller) controller->SetActive(!hand || !hand->activeSelf());
}

void VRAvatarControllerVisibility::Update() {
    UpdateSide(leftHand, kLeftHandMesh, leftController);
    UpdateSide(rightHand, kRightHandMesh, rightController);
}
