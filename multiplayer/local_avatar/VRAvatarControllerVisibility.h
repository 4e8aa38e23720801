#pragma once
// Shows each side's controller model only while that side's tracked hand
// mesh is not shown; a hand wired as a hand skeleton counts as shown while it
// tracks.
#include "engine/core/Behaviour.h"

class VRAvatarControllerVisibility : public engine::Behaviour {
    VQ_TYPE(VRAvatarControllerVisibility, engine::Behaviour)

public:
    static constexpr const char* kLeftHandMesh = "hand_left_renderPart_0";
    static constexpr const char* kRightHandMesh = "hand_right_renderPart_0";
    static constexpr const char* kHandMaterial = "Hands_Skin";

    VRAvatarControllerVisibility() = default;
    VRAvatarControllerVisibility(const VRAvatarControllerVisibility& other) = default;

    engine::Ref<engine::GameObject> leftHand, rightHand;
    engine::Ref<engine::GameObject> leftController, rightController;

    void Update() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    static void UpdateSide(engine::Ref<engine::GameObject>& hand, const char* meshName,
                           const engine::Ref<engine::GameObject>& controller);
};
