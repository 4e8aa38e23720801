/*
 * While the input controller reports cardboard mode, feeds the opposite of the keyboard walking
 * flag to SetActiveWalking each frame. True there means that the panel is shown, so the attendee
 * is standing.
 */
#include "venue/ui/CardboadHudPositionManager.h"

#include "core/GlobalInputController.h"
#include "core/services/MultiplayerServices.h"
#include "core/services/NeighbourServices.h"
#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(CardboadHudPositionManager)

void CardboadHudPositionManager::Register(engine::TypeInfo& type) {
    type.Method("SetActiveWalking", &CardboadHudPositionManager::SetActiveWalking);
}

void CardboadHudPositionManager::Update() {
    GlobalInputController* input = GlobalInputController::Instance();
    if (input && input->IsCardboardMode()) SetActiveWalking(!Ixo_OvrInputUtility::hasKeyboardInputWalking);
}

void CardboadHudPositionManager::SetActiveWalking(bool isActive) {
    if (!container) return;
    // Comparing with activeSelf keeps the avatar from being put back into its default pose every
    // frame. The panel opens even when there is no avatar or it has no gestures.
    if (isActive && !container->activeSelf()) {
        Open();
        if (IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar())
            if (IHumanoidGestures* gestures = avatar->humanoidGestures()) gestures->DefaultPose();
    } else if (!isActive && container->activeSelf()) {
        Close();
    }
}
